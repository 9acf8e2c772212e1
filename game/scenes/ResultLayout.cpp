#include "game/scenes/ResultLayout.h"

#include <algorithm>
#include <cmath>

#include "game/scenes/GameLayout.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace wp {

namespace {
// Content at least this tall (layout units) shows the screen as drawn.
constexpr float kTallContent = 1100;
// Where the drawn title ends, below the top of its slot.
constexpr float kTitleEnd = 360;
constexpr float kTopMargin = 24;
constexpr float kGap = 28;
// Between the buttons of a row: the heart button pulses to a little more than its size.
constexpr float kRowGap = 56;
// Where the figures stand in the end-of-level shot, as parts of the window's height from the top (the camera
// keeps them there at any width).
constexpr float kFiguresTop = 0.35f;
constexpr float kFiguresBottom = 0.71f;
// The title may be drawn this much smaller to keep clear of the HUD above and the figures below it.
constexpr float kSmallestTitle = 0.5f;
// A tiny window's screen: the gap between the parts (the heart button pulses 6 units past its edges), and
// how many scales between the HUD's and the interface's are tried.
constexpr float kTinyGap = 16;
constexpr int kTinySteps = 24;
}  // namespace

void ResultLayout::ScaleTitle(float scale) {
    if (title_.empty() && titleSlot) {
        auto collect = [&](auto& self, SceneObject& o) -> void {
            if (auto* r = o.GetComponent<RectTransform>())
                title_.push_back({Ref<RectTransform>(*r), r->anchoredPosition, r->sizeDelta});
            if (auto* t = o.GetComponent<Text>())
                titleWords_.push_back({Ref<Text>(*t), t->fontSize});
            for (const auto& ch : o.children())
                self(self, *ch);
        };
        for (const auto& ch : titleSlot->sceneObject().children())
            collect(collect, *ch);
    }
    if (std::fabs(scale - titleScale_) < 1e-3f)
        return;
    titleScale_ = scale;
    for (std::size_t i = 0; i < title_.size(); ++i) {
        RectTransform* r = title_[i].rect.get();
        if (!r)
            continue;
        r->sizeDelta = title_[i].size * scale;
        // The title itself slides to its place; the parts drawn on it keep theirs on it.
        if (r->sceneObject().parent() != &titleSlot->sceneObject())
            r->anchoredPosition = title_[i].position * scale;
    }
    for (const Words& w : titleWords_)
        if (w.text)
            w.text->fontSize = w.fontSize * scale;
}

float ResultLayout::HudBottom(float k) {
    if (!hud_)
        if (SceneObject* o = engine().Find("GameLayout"))
            if (auto* layout = o->GetComponent<GameLayout>())
                hud_ = Ref<GameLayout>(*layout);
    return hud_ ? hud_->regions().hud.height / k : 0;
}

float ResultLayout::HudCentreBottom(float k) {
    HudBottom(k);
    return hud_ ? hud_->regions().centreBottom / k : 0;
}

void ResultLayout::KeepNoticeClear(float k) {
    if (!notice)
        return;
    if (!noticeKept_) {
        noticeDrawn_ = {notice->anchorMin, notice->anchorMax, notice->anchoredPosition};
        noticeKept_ = true;
    }
    notice->anchorMin = noticeDrawn_.anchorMin;
    notice->anchorMax = noticeDrawn_.anchorMax;
    notice->anchoredPosition = noticeDrawn_.position;
    if (!notice->sceneObject().activeSelf())
        return;
    // Where the buttons stand at the foot of the screen, the notice stands just above the highest of them.
    const Rect at = notice->ScreenRect();
    float top = 1e9f;
    bool covers = false;
    for (const Ref<RectTransform>& p : parts) {
        if (!p || !p->sceneObject().activeInHierarchy())
            continue;
        const Rect b = p->ScreenRect();
        covers = covers || (at.x < b.x + b.width && b.x < at.x + at.width && at.y < b.y + b.height &&
                            b.y < at.y + at.height);
        top = std::min(top, b.y);
    }
    if (!covers)
        return;
    const Rect box = content->ScreenRect();
    const float bottom = (top - box.y) / k - kTinyGap / 2;
    if (noticeSide_ >= 0) {
        notice->anchorMin.x = noticeSide_;
        notice->anchorMax.x = 1 - noticeSide_;
    }
    notice->anchorMin.y = notice->anchorMax.y = 1;
    notice->anchoredPosition = {0, -(bottom - notice->sizeDelta.y / 2)};
}

float ResultLayout::StackHeight(float gap) const {
    float height = -gap;
    for (const Ref<RectTransform>& p : parts)
        if (p)
            height += gap + p->sizeDelta.y;
    return std::max(0.0f, height);
}

void ResultLayout::StackParts(float top, float gap) {
    for (const Ref<RectTransform>& p : parts) {
        if (!p)
            continue;
        p->anchorMin = p->anchorMax = {0.5f, 1};
        p->anchoredPosition = {0, -(top + p->sizeDelta.y / 2)};
        top += p->sizeDelta.y + gap;
    }
}

bool ResultLayout::ArrangeAtHudScale(Canvas& canvas, float interfaceScale) {
    const GameLayout::Regions& r = hud_->regions();
    const float window = static_cast<float>(engine().screen.height);
    // The HUD's scale, or as close to it as the room allows: first with the title above the figures of the
    // end-of-level shot and the parts below them, else (a tiny square window has no such room) anywhere.
    for (int tried = 0; tried < 2 * (kTinySteps + 1); ++tried) {
        const bool clear = tried <= kTinySteps;
        const int step = tried % (kTinySteps + 1);
        const float k = r.scale + (interfaceScale - r.scale) * static_cast<float>(step) / kTinySteps;
        canvas.fixedScale = k;
        const Rect box = content->ScreenRect();  // window pixels, y down
        const float width = box.width / k, height = box.height / k;
        auto units = [&](float y) { return (y - box.y) / k; };
        // The title under the HUD's centre stack: between the side columns where the HUD stands in
        // columns, else under the whole HUD, across the window.
        const float titleTop = units(r.columns ? r.centreBottom : r.foot) + kTopMargin / 2;
        const float across = r.columns ? r.middle.width / k - kTopMargin : width - 2 * kTopMargin;
        float titleScale = std::min(1.0f, across / titleWidth);
        if (clear)
            titleScale = std::min(titleScale, (units(kFiguresTop * window) - titleTop) / titleHeight);
        // The parts one under the other, below every control of the HUD (they are wider than the room
        // between the columns) and the title, the group at the foot of the room left: the figures stand
        // above it.
        const float needed = StackHeight(kTinyGap);
        float thinnest = 1e9f;
        for (const Ref<RectTransform>& p : parts)
            if (p)
                thinnest = std::min({thinnest, p->sizeDelta.x, p->sizeDelta.y});
        const float first = std::max(units(r.foot), titleTop + titleScale * titleHeight) + kTinyGap;
        if (titleScale < kSmallestTitle || first + needed + kTopMargin > height ||
            (clear && (units(kFiguresBottom * window) + kTinyGap / 2 + needed + kTopMargin > height ||
                       thinnest * k < GameLayout::kFinger)))
            continue;
        ScaleTitle(titleScale);
        titleSlot->anchoredPosition = {0, kTitleEnd - (titleTop + titleScale * titleHeight / 2)};
        StackParts(height - kTopMargin - needed, kTinyGap);
        // A notice moved over the title keeps to the title's room (between the columns).
        noticeSide_ = std::max(0.0f, (width - across - kTopMargin) / 2 / width);
        return true;
    }
    canvas.fixedScale = 0;
    return false;
}

float ResultLayout::ArrangeParts() {
    const Screen& s = engine().screen;
    const float k = Screen::ScaleFor(s.width, s.height);
    // A tiny window draws its HUD larger than the rest of the interface; the screen is drawn at the HUD's
    // scale too where it fits the room under the HUD that way.
    Canvas* canvas = sceneObject().GetComponent<Canvas>();
    HudBottom(k);
    noticeSide_ = -1;
    if (canvas && hud_ && hud_->regions().scale > k * 1.001f && ArrangeAtHudScale(*canvas, k))
        return canvas->fixedScale;
    if (canvas)
        canvas->fixedScale = 0;
    const float height = content->ScreenRect().height / k;
    // The title as drawn where the HUD's labels in the middle end above it (a tiny window's HUD is drawn
    // larger than the rest and reaches further down).
    if (height >= kTallContent && HudCentreBottom(k) <= kTitleEnd - titleHeight + kTopMargin) {
        ScaleTitle(1);
        titleSlot->anchoredPosition = {0, 0};
        // The parts one under the other at the foot of the room: where they were drawn, across the middle
        // of the screen, they would stand over the figures, whose reaction the screen is there to show.
        StackParts(height - kTopMargin - StackHeight(kTinyGap), kTinyGap);
        return k;
    }
    // A short window: the title under the HUD's band.
    const float top = std::max(kTopMargin, HudBottom(k) + kTopMargin / 2);
    // Where there is the room, clear of the figures of the end-of-level shot, which stand across the
    // middle of the window (kFiguresTop to kFiguresBottom of its height, at any width): the title above
    // them, drawn smaller if need be, and the parts in one row below them.
    const float window = static_cast<float>(s.height) / k;
    const float width = content->ScreenRect().width / k;
    float rowWidth = -kRowGap, rowHeight = 0;
    for (const Ref<RectTransform>& p : parts)
        if (p) {
            rowWidth += kRowGap + p->sizeDelta.x;
            rowHeight = std::max(rowHeight, p->sizeDelta.y);
        }
    const float below = kFiguresBottom * window;
    const float titleScale = std::min(1.0f, (kFiguresTop * window - top) / titleHeight);
    if (rowWidth <= width - 2 * kTopMargin && below + rowHeight + kTopMargin <= height &&
        titleScale >= kSmallestTitle) {
        ScaleTitle(titleScale);
        titleSlot->anchoredPosition = {0, kTitleEnd - (top + titleScale * titleHeight / 2)};
        const float rowMiddle = std::min((below + height) / 2, height - kTopMargin - rowHeight / 2);
        float x = -rowWidth / 2;
        for (const Ref<RectTransform>& p : parts) {
            if (!p)
                continue;
            p->anchorMin = p->anchorMax = {0.5f, 1};
            p->anchoredPosition = {x + p->sizeDelta.x / 2, -rowMiddle};
            x += p->sizeDelta.x + kRowGap;
        }
        return k;
    }
    // Else the title and the parts one under the other, the whole group centred in the room under the HUD.
    ScaleTitle(1);
    const float needed = titleHeight + kGap + StackHeight(kGap);
    const float first = std::max(top, top + (height - top - needed) / 2);
    titleSlot->anchoredPosition = {0, kTitleEnd - (first + titleHeight / 2)};
    StackParts(first + titleHeight + kGap, kGap);
    return k;
}

void ResultLayout::Arrange() {
    if (!content || !titleSlot)
        return;
    KeepNoticeClear(ArrangeParts());
}

}  // namespace wp
