// The completion screen: praise, and the button to the next level, shown part by part after their delays.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class CompleteText;
class Image;
class SceneObject;
class TapToNextTextButton;

class CompleteCanvas : public Component {
public:
    // Set by the template.
    Ref<CompleteText> completeText;
    Ref<TapToNextTextButton> tapToNextTextButton;
    Ref<Image> completeCover;  // a dimming cover, disabled until ShowCover
    Ref<SceneObject> getCoinsPanel;
    Ref<SceneObject> getCoinsButton;

    // Renders the screen through `camera`; the title comes after `delayTime` + completeTextDelayTime seconds
    // and the next button completeNextButtonDelayTime after it.
    void ShowCompleteUI(Camera* camera, float delayTime);
    // Shows the cover and fades it to half opacity over half a second. No step of the completion calls it.
    void ShowCover();

protected:
    // Advances the cover's fade.
    void OnFrame() override;

private:
    double coverStartTime_ = -1;  // game time the fade began, seconds; negative: no fade running
};

}  // namespace wp
