#include "game/scenes/ResultLayout.h"

#include "platform/Engine.h"
#include "platform/Screen.h"

namespace wp {

namespace {
// Content at least this tall (layout units) shows the screen as drawn.
constexpr float kTallContent = 1100;
// Where the drawn title ends, below the top of its slot.
constexpr float kTitleEnd = 360;
constexpr float kTopMargin = 24;
constexpr float kGap = 28;
}  // namespace

void ResultLayout::Arrange() {
    if (!content || !titleSlot)
        return;
    if (drawn_.size() != parts.size()) {
        drawn_.clear();
        for (const Ref<RectTransform>& p : parts)
            drawn_.push_back(p ? Place{p->anchorMin, p->anchoredPosition} : Place{});
    }
    const Screen& s = engine().screen;
    const float k = Screen::ScaleFor(s.width, s.height);
    const float height = content->ScreenRect().height / k;
    if (height >= kTallContent) {
        titleSlot->anchoredPosition = {0, 0};
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i]) {
                parts[i]->anchorMin = parts[i]->anchorMax = drawn_[i].anchor;
                parts[i]->anchoredPosition = drawn_[i].position;
            }
        return;
    }
    // The title's middle just below the top, the parts under it, the whole group centred in what is left.
    float needed = titleHeight;
    for (const Ref<RectTransform>& p : parts)
        if (p)
            needed += kGap + p->sizeDelta.y;
    const float top = std::max(kTopMargin, (height - needed) / 2);
    const float titleMiddle = top + titleHeight / 2;
    titleSlot->anchoredPosition = {0, kTitleEnd - titleMiddle};
    float y = top + titleHeight;
    for (const Ref<RectTransform>& p : parts) {
        if (!p)
            continue;
        y += kGap;
        const float middle = y + p->sizeDelta.y / 2;
        p->anchorMin = p->anchorMax = {0.5f, 1};
        p->anchoredPosition = {0, -middle};
        y += p->sizeDelta.y;
    }
}

}  // namespace wp
