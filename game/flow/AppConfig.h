// The start-up configuration every scene's controller runs when it is created: frame pacing, the save data
// read afresh, the per-scene run-time status reset and the running scene recorded.
#pragma once

#include "game/flow/Status.h"

namespace wp {

class Engine;

class AppConfig {
public:
    // The tuning record must be loaded before this runs (the save record is sized by its catalogues).
    static void Init(Engine& engine, Status::SceneName sceneName);
};

}  // namespace wp
