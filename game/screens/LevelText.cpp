#include "game/screens/LevelText.h"

#include <string>

#include "game/flow/ColorConverter.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Math.h"
#include "platform/ui/Widgets.h"

namespace wp {

void LevelText::Init() {
    auto* label = GetComponent<Text>();
    if (!label || !SaveDataManager::saveData)
        return;
    const SaveData& save = *SaveDataManager::saveData;
    if (save.isHardLevel) {
        label->text = "HARD LEVEL";
        label->color = ColorConverter::GetColor("#FF143C");
        return;
    }
    // The running count goes on past the catalogue, where the levels dealt are random ones.
    label->text = "LEVEL " + std::to_string(math::AddSaturated(save.achievedLevel, 1));
}

}  // namespace wp
