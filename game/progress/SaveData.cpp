#include "game/progress/SaveData.h"

#include "game/flow/Parameters.h"

namespace wp {

SaveData::SaveData() : randomLevel(Parameters::Entity().startRandomLevelRange) {}

}  // namespace wp
