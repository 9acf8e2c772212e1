#include "platform/ui/RectTransform.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"

namespace wp {

float Canvas::scaleFactor() const {
    if (fixedScale > 0)
        return fixedScale;
    const Screen& s = engine().screen;
    // A canvas laid out at the phone's size follows the window as the whole interface does; another size
    // (a test's) keeps its width across the screen.
    if (referenceResolution.x == Screen::kReferenceWidth && referenceResolution.y == Screen::kReferenceHeight)
        return Screen::ScaleFor(s.width, s.height);
    return referenceResolution.x > 0 ? static_cast<float>(s.width) / referenceResolution.x : 1.0f;
}

Canvas* RectTransform::canvas() const {
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>())
            return c;
    return nullptr;
}

Rect RectTransform::ScreenRect() const {
    const Screen& s = engine().screen;
    Canvas* cv = canvas();
    float k = cv ? cv->scaleFactor() : 1.0f;
    // The parent's rectangle in pixels with y up, then this one inside it.
    float px = 0, py = 0, pw = static_cast<float>(s.width), ph = static_cast<float>(s.height);
    if (SceneObject* p = sceneObject().parent()) {
        if (auto* prt = p->GetComponent<RectTransform>(); prt && p->GetComponent<Canvas>() == nullptr) {
            Rect r = prt->ScreenRect();
            px = r.x;
            py = static_cast<float>(s.height) - (r.y + r.height);
            pw = r.width;
            ph = r.height;
        }
    }
    float ax0 = px + anchorMin.x * pw, ax1 = px + anchorMax.x * pw;
    float ay0 = py + anchorMin.y * ph, ay1 = py + anchorMax.y * ph;
    float w = (ax1 - ax0) + sizeDelta.x * k, h = (ay1 - ay0) + sizeDelta.y * k;
    float pivotX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * k;
    float pivotY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * k;
    Vector3 sc = transform().localScale();
    w *= sc.x;
    h *= sc.y;
    float left = pivotX - pivot.x * w, bottom = pivotY - pivot.y * h;
    return {left, static_cast<float>(s.height) - (bottom + h), w, h};
}

}  // namespace wp
