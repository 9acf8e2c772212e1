// Draws what the local stand-ins of the outside services would put on a phone's screen: a rewarded video with
// its countdown, an interstitial with its close button, the banner strip, the store-review prompt and a cue
// while the vibration motor runs.
//
// Back-end rule of this file: it reads the local services' observable state only and knows nothing of the
// game; a press that lands on an overlay is the overlay's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

namespace wp {
class AdSimulator;
class Catalogue;
class LocalStoreReview;
class LocalVibration;
}  // namespace wp

namespace wp::desktop {

class ServiceOverlay {
public:
    // One flat box of the overlay, drawn in order over the game.
    struct Box {
        Rect rect;  // screen pixels, y down
        Color color;
        std::string text;  // centred in the box; empty: none
        int textPx = 0;    // text height, pixels
        Color textColor = Color::White();
    };

    std::shared_ptr<AdSimulator> ads;
    std::shared_ptr<LocalStoreReview> review;
    std::shared_ptr<LocalVibration> vibration;
    const Catalogue* catalogue = nullptr;  // the texts in the player's language; none: English

    // Seconds the store-review prompt stays up once the game launches it.
    static constexpr double kReviewSeconds = 3.0;
    // Shortest time a vibration cue shows, seconds, so that a 10 ms tap is still seen.
    static constexpr double kVibrationCueSeconds = 0.15;

    // The boxes to draw at game time `now` on a `width` × `height` screen (a showing ad is timed on its own
    // clock); notes new review launches.
    std::vector<Box> Boxes(double now, int width, int height);
    // A press at game time `now` on screen point `at` (pixels, y down) of a `width` x `height` screen: true
    // when an overlay took it. A showing ad takes every press, and one on its close button closes it (a
    // rewarded video closed so gives no reward); the review prompt closes on any press.
    bool Press(double now, Vector2 at, int width, int height);
    // Esc at game time `now`, the keyboard's close button: a showing ad closes as a press on its close button
    // closes it, the review prompt is answered. True when an overlay took the key.
    bool Escape(double now);
    // True while something it draws changes with time alone (an ad's countdown, a prompt or cue that will
    // go), so that the host keeps drawing.
    bool Animating(double now) const;

private:
    // Closes the review prompt while it shows; true when it did.
    bool AnswerReview(double now);

    int reviewLaunchesSeen_ = 0;
    double reviewShownAt_ = -1;  // game time the prompt opened; < 0: closed
    double vibrationSeenAt_ = -1;
};

}  // namespace wp::desktop
