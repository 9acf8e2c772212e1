#include "app/cli/PlayExtensions.h"

namespace wp::cli {

void RegisterServicesPlay(PlayExtensions& /*extensions*/) {}

}  // namespace wp::cli
