#include "app/cli/PlayExtensions.h"

namespace wp::cli {

void RegisterScreensPlay(PlayExtensions& /*extensions*/) {}

}  // namespace wp::cli
