// Arranges a result screen for the window: on a tall one the title keeps the place the screen was drawn with
// and the buttons stand one under the other at the foot of the screen, below the figures; on a short one (a
// phone on its side, a desktop window) the title stands under the HUD, above the figures of the end-of-level
// shot, and the buttons in a row below them, or, where that leaves too little room, the title and the buttons
// one under the other, so that none covers another. A tiny window draws the screen at its HUD's larger scale
// where it fits.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace wp {

class Canvas;
class GameLayout;
class Text;

class ResultLayout : public Component {
public:
    // Set by the screen's template. The title slides within `titleSlot`, which the layout moves; the parts
    // stand below it in order.
    Ref<RectTransform> content;
    Ref<RectTransform> titleSlot;
    float titleWidth = 660, titleHeight = 150;  // layout units
    std::vector<Ref<RectTransform>> parts;
    // A notice the screen shows across its foot (no video for the heart button); moved above the buttons
    // where an arrangement puts them there.
    Ref<RectTransform> notice;

    // Places everything for the current window now.
    void Arrange();

protected:
    // Runs before the first frame and every frame after it: the window may change while the screen shows.
    void OnBeforeFirstFrame() override { Arrange(); }
    void OnFrame() override { Arrange(); }

private:
    struct Sized {
        Ref<RectTransform> rect;
        Vector2 position, size;
    };
    struct Words {
        Ref<Text> text;
        float fontSize;
    };
    // A tiny window's arrangement, at the HUD's scale or as near it as fits: the title under the HUD's
    // centre stack, the parts under the whole HUD, both clear of the figures where the room allows. False
    // (and the canvas at the interface's scale again) where it does not fit.
    bool ArrangeAtHudScale(Canvas& canvas, float interfaceScale);
    // Draws the title at `scale` of its drawn size.
    void ScaleTitle(float scale);
    // The bottom edge of the game's HUD band, layout units from the top; 0 without one.
    float HudBottom(float k);
    // The foot of the HUD's labels in the middle of the top edge, layout units; 0 when there is none.
    float HudCentreBottom(float k);

    struct NoticePlace {
        Vector2 anchorMin, anchorMax, position;
    };
    NoticePlace noticeDrawn_;
    bool noticeKept_ = false;
    float noticeSide_ = -1;  // a tiny window's: the notice's room off each side, part of the width
    // The parts' height one under the other, `gap` apart, and placing them so from `top` down (layout
    // units from the top of the content), centred across it.
    float StackHeight(float gap) const;
    void StackParts(float top, float gap);
    // Places everything but the notice; returns the canvas's scale.
    float ArrangeParts();
    // Moves a shown notice from the foot of the screen to just above the buttons where they stand there.
    void KeepNoticeClear(float k);
    std::vector<Sized> title_;  // the title and what is drawn on it, at its drawn size
    std::vector<Words> titleWords_;
    float titleScale_ = 1;
    Ref<GameLayout> hud_;
};

}  // namespace wp
