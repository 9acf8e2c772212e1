/*
 * Finds the topmost enabled button or toggle under a point and presses it. One running result is
 * carried through the canvases in draw order, and through each tree from parent to children, so a
 * later hit replaces an earlier one.
 */
#include "platform/desktop/WidgetPress.h"

#include "platform/Engine.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp::desktop {

namespace {

// The last widget drawn under the point wins, as it lies on top.
Component* TopWidgetAt(SceneObject& o, Vector2 p, Component* found) {
    if (!o.activeSelf())
        return found;
    // The rectangle gates this object's own widgets alone; children are searched even when the
    // point lies outside their parent.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->ScreenRect().Contains(p)) {
        if (auto* b = o.GetComponent<Button>(); b && b->enabled)
            found = b;
        if (auto* t = o.GetComponent<Toggle>(); t && t->enabled)
            found = t;
    }
    for (const auto& ch : o.children())
        found = TopWidgetAt(*ch, p, found);
    return found;
}

}  // namespace

bool PressTopWidget(Engine& engine, Vector2 screen) {
    Component* top = nullptr;
    for (Canvas* c : GlRenderer::CanvasesInDrawOrder(engine))
        top = TopWidgetAt(c->sceneObject(), screen, top);
    if (auto* b = dynamic_cast<Button*>(top))
        return b->Press();
    if (auto* t = dynamic_cast<Toggle*>(top))
        return t->Press();
    return false;
}

}  // namespace wp::desktop
