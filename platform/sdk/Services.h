// The outside services the game reaches, as the app hands them to the engine at start-up.
#pragma once

namespace wp {

struct Services {};

}  // namespace wp
