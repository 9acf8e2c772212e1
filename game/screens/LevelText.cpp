#include "game/screens/LevelText.h"

#include <string>

#include "game/flow/ColorConverter.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/ui/Widgets.h"

namespace wp {

void LevelText::Init() {
    auto* label = GetComponent<Text>();
    if (!label || !SaveDataManager::saveData)
        return;
    const SaveData& save = *SaveDataManager::saveData;
    if (save.isHardLevel) {
        label->text = engine().catalogue.Get("HARD LEVEL");
        label->color = ColorConverter::GetColor("#FF143C");
        return;
    }
    // The running count goes on past the catalogue, where the levels dealt are random ones.
    label->text = engine().catalogue.Format("LEVEL %d", math::AddSaturated(save.achievedLevel, 1));
}

void LevelText::OnFrame() {
    if (revision_ != engine().catalogue.revision()) {
        revision_ = engine().catalogue.revision();
        Init();
    }
}

}  // namespace wp
