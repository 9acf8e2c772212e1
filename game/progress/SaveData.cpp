/*
 * Reads the first random level from the tuning record on each call.
 */
#include "game/progress/SaveData.h"

#include "game/flow/Parameters.h"

namespace wp {

std::int32_t SaveData::FirstRandomLevel() {
    return Parameters::Entity().startRandomLevelRange;
}

}  // namespace wp
