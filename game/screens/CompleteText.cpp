#include "game/screens/CompleteText.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

void CompleteText::Show(float delayTime) {
    // A copy: with no translation the catalogue hands back the text it was given, a temporary here.
    const std::string word = engine().catalogue.Get(
        kWords[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(kWords.size())))]);
    // The face and every copy of the halo round it.
    std::vector<Text*> texts;
    sceneObject().GetComponentsInChildren(texts);
    for (Text* t : texts)
        t->text = word;
    if (text)
        text->text = word;
    if (auto* rect = GetComponent<RectTransform>())
        engine().tweens.AnchorPosY(*rect, -360, 0.5f).SetEase(Ease::OutBack).SetDelay(delayTime);
}

}  // namespace wp
