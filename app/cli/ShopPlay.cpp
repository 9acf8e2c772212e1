#include "app/cli/PlayExtensions.h"

namespace wp::cli {

void RegisterShopPlay(PlayExtensions& /*extensions*/) {}

}  // namespace wp::cli
