// Marks a button that plays a rewarded video: while no video can be shown the button is dimmed (its video
// mark stays bright), and a press then shows a short notice instead of doing nothing.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace wp {

class Image;
class SceneObject;

class RewardedAid : public Component {
public:
    // Set by the scene: the notice to show (switched off in the layout).
    Ref<SceneObject> notice;
    // Seconds the notice stays up.
    static constexpr float kNoticeSeconds = 2.0f;
    // Text of the notice.
    static constexpr const char* kNoVideo = "No video right now \xE2\x80\x94 try again soon";

    // Bound to the button ahead of its own handler: with no video to show, the notice comes up.
    void OnPressed();
    bool videoAvailable() const;

protected:
    // Runs every frame: the dimming follows the ads' availability.
    void OnFrame() override;

private:
    void HideNotice();
    bool dimmed_ = false;
    Color drawn_{1, 1, 1, 1};  // the picture's own colour, given back when a video is there again
};

}  // namespace wp
