/*
 * Turns presses into handler calls and keeps grouped toggles exclusive; a press returns false
 * while the widget is not interactable, not enabled or inactive in its hierarchy.
 */
#include "platform/ui/Widgets.h"

#include "platform/Engine.h"

namespace wp {

bool Button::Press() {
    if (!interactable || !enabled || !sceneObject().activeInHierarchy()) return false;
    lastPressTime = engine().clock.time;
    // Copy: a handler may load a scene or change the handlers.
    auto handlers = onClick;
    for (auto& h : handlers)
        if (h) h();
    return true;
}

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (on && toggleGroup) {
        std::vector<Toggle*> all;
        if (SceneObject* root = toggleGroup->sceneObject().parent() ? toggleGroup->sceneObject().parent()
                                                                      : &toggleGroup->sceneObject())
            root->GetComponentsInChildren(all);
        // The nested call passes false, so it skips this search and cannot recurse further. The
        // others' handlers hear false before this toggle's own hear true.
        for (Toggle* t : all)
            if (t != this && t->toggleGroup == toggleGroup) t->SetIsOn(false);
    }
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(on);
}

bool Toggle::Press() {
    if (!interactable || !enabled || !sceneObject().activeInHierarchy()) return false;
    if (toggleGroup && isOn_) return true;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace wp
