#include "platform/desktop/ServiceOverlay.h"

#include "platform/Catalogue.h"

#include <algorithm>
#include <cmath>

#include "platform/Screen.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/LocalStoreReview.h"
#include "platform/sdk/LocalVibration.h"

namespace wp::desktop {

namespace {

// Layout units of the phone screen, scaled to the window as the game's own interface is; in a tiny window
// no smaller than keeps the smallest text (the banner's mark, 28 units) 12 pixels high, as far as the widest
// and tallest boxes still fit.
float Unit(int width, int height) {
    const float fits = std::min(static_cast<float>(width) / 600, static_cast<float>(height) / 480);
    return std::max(Screen::ScaleFor(width, height), std::min(0.43f, fits));
}

Rect ReviewRect(int width, int height) {
    float u = Unit(width, height);
    return {static_cast<float>(width) / 2 - 280 * u, static_cast<float>(height) / 2 - 170 * u, 560 * u,
            340 * u};
}

// The close button of a showing ad, top right: a finger's size (48 pixels) on a 360 x 640 phone, and never
// under 44 pixels in a smaller window, as the game's own controls there.
Rect CloseRect(int width, int height) {
    const float u = Unit(width, height), side = std::max(96 * u, 44.0f);
    return {static_cast<float>(width) - side - 36 * u, 32 * u, side, side};
}

}  // namespace

std::vector<ServiceOverlay::Box> ServiceOverlay::Boxes(double now, int width, int height) {
    std::vector<Box> out;
    const auto T = [this](const char* text) { return catalogue ? catalogue->Get(text) : std::string(text); };
    const float u = Unit(width, height), w = static_cast<float>(width), h = static_cast<float>(height);
    const auto px = [u](float v) { return static_cast<int>(std::lround(v * u)); };

    if (ads && ads->bannerVisible()) {
        const float bannerHeight = Screen::BannerHeight(width, height);
        Rect strip{0, h - bannerHeight, w, bannerHeight};
        out.push_back({strip, {0.16f, 0.16f, 0.2f, 1}, "", 0});
        // The mark widens with its word, which some languages spell longer.
        const std::string mark = T("AD");
        const auto letters = static_cast<float>(std::count_if(
            mark.begin(), mark.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        const float markWidth = std::max(64.0f, 22 * letters + 16);
        out.push_back({{strip.x + 8 * u, strip.y + 8 * u, markWidth * u, strip.height - 16 * u},
                       {0.98f, 0.78f, 0.2f, 1},
                       mark,
                       px(28),
                       {0.16f, 0.16f, 0.2f, 1}});
        out.push_back({{strip.x + (markWidth + 16) * u, strip.y, w - (markWidth + 26) * u, strip.height},
                       {0, 0, 0, 0},
                       T("Banner advertisement"),
                       px(30)});
    }

    if (review) {
        if (review->launches() > reviewLaunchesSeen_) {
            reviewLaunchesSeen_ = review->launches();
            reviewShownAt_ = now;
        }
        if (reviewShownAt_ >= 0 && now - reviewShownAt_ < kReviewSeconds) {
            Rect r = ReviewRect(width, height);
            out.push_back({{0, 0, w, h}, {0, 0, 0, 0.45f}, "", 0});
            out.push_back({r, {1, 0.98f, 0.96f, 1}, "", 0});
            out.push_back({{r.x, r.y + 30 * u, r.width, 70 * u},
                           {0, 0, 0, 0},
                           T("Enjoying the game?"),
                           px(40),
                           {0.23f, 0.16f, 0.29f, 1}});
            out.push_back({{r.x, r.y + 120 * u, r.width, 80 * u},
                           {0, 0, 0, 0},
                           "\xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85",
                           px(56),
                           {0.69f, 0.45f, 0.0f, 1}});
            out.push_back({{r.x + 140 * u, r.y + 240 * u, r.width - 280 * u, 70 * u},
                           {0.12f, 0.37f, 0.66f, 1},
                           T("NOT NOW"),
                           px(30)});
        } else {
            reviewShownAt_ = -1;
        }
    }

    if (ads && ads->showing().kind != AdSimulator::Kind::None) {
        const AdSimulator::Showing& s = ads->showing();
        const bool video = s.kind == AdSimulator::Kind::RewardedVideo;
        const double adNow = ads->Now();  // the ad keeps its time on its own clock, not the paused game's
        out.push_back({{0, 0, w, h}, {0.07f, 0.07f, 0.1f, 1}, "", 0});
        // A moving bar, so that the screen reads as playing.
        float t = static_cast<float>(adNow - s.startedAt),
              length = static_cast<float>(s.endsAt - s.startedAt);
        float k = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1;
        out.push_back({{w / 2 - 260 * u, h / 2 - 200 * u, 520 * u, 300 * u},
                       video ? Color{0.35f, 0.25f, 0.55f, 1} : Color{0.2f, 0.45f, 0.4f, 1},
                       video ? T("Rewarded video") : T("Advertisement"),
                       px(44)});
        out.push_back({{w / 2 - 260 * u, h / 2 + 130 * u, 520 * u, 16 * u}, {0.3f, 0.3f, 0.35f, 1}, "", 0});
        out.push_back(
            {{w / 2 - 260 * u, h / 2 + 130 * u, 520 * u * k, 16 * u}, {0.98f, 0.78f, 0.2f, 1}, "", 0});
        int left = static_cast<int>(std::ceil(std::max(0.0, s.endsAt - adNow)));
        out.push_back({{w / 2 - 260 * u, h / 2 + 170 * u, 520 * u, 60 * u},
                       {0, 0, 0, 0},
                       catalogue ? catalogue->Format(video ? "Reward in %d s" : "Closes in %d s", left)
                                 : std::to_string(left) + " s",
                       px(34)});
        // No promise about the reward beside it: a skip is granted before its video plays, a hint only after.
        const Rect close = CloseRect(width, height);
        out.push_back({close, {1, 1, 1, 0.25f}, "X", static_cast<int>(std::lround(close.height * 44 / 96))});
    }

    if (vibration) {
        if (vibration->IsVibratingAt(now))
            vibrationSeenAt_ = now;
        if (vibrationSeenAt_ >= 0 && now - vibrationSeenAt_ < kVibrationCueSeconds &&
            now >= vibrationSeenAt_) {
            // A small phone with motion marks on both sides, at the top edge.
            float cx = w / 2, top = 8 * u;
            out.push_back({{cx - 14 * u, top, 28 * u, 46 * u}, {0.23f, 0.16f, 0.29f, 0.9f}, "", 0});
            out.push_back({{cx - 10 * u, top + 5 * u, 20 * u, 34 * u}, {0.75f, 0.9f, 1, 1}, "", 0});
            for (float side : {-1.0f, 1.0f})
                for (int i = 0; i < 2; ++i)
                    out.push_back({{cx + side * (24 + 10 * static_cast<float>(i)) * u - 2 * u,
                                    top + (10 - 5 * static_cast<float>(i)) * u, 4 * u,
                                    (26 + 10 * static_cast<float>(i)) * u},
                                   {0.23f, 0.16f, 0.29f, 0.9f},
                                   "",
                                   0});
        } else if (vibrationSeenAt_ >= 0 && now - vibrationSeenAt_ >= kVibrationCueSeconds) {
            vibrationSeenAt_ = -1;
        }
    }
    return out;
}

bool ServiceOverlay::Animating(double now) const {
    if (ads && ads->showing().kind != AdSimulator::Kind::None)
        return true;
    if (reviewShownAt_ >= 0 || (review && review->launches() > reviewLaunchesSeen_))
        return true;
    return vibrationSeenAt_ >= 0 || (vibration && vibration->IsVibratingAt(now));
}

bool ServiceOverlay::Press(double now, Vector2 at, int width, int height) {
    if (ads && ads->showing().kind != AdSimulator::Kind::None) {
        if (CloseRect(width, height).Contains(at))
            ads->CloseShowing();
        return true;  // the ad has the whole screen until it closes
    }
    return AnswerReview(now);
}

bool ServiceOverlay::Escape(double now) {
    if (ads && ads->CloseShowing())
        return true;
    return AnswerReview(now);
}

bool ServiceOverlay::AnswerReview(double now) {
    if (reviewShownAt_ >= 0 && now - reviewShownAt_ < kReviewSeconds) {
        reviewShownAt_ = -1;  // any press answers the prompt
        return true;
    }
    return false;
}

}  // namespace wp::desktop
