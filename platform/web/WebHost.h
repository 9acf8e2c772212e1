// The web back end: a page's canvas with a WebGL2 context that draws an engine's scene with the GL renderer
// the desktop uses, feeds it the page's pointer, focus and pause events, plays its sounds through Web Audio,
// and runs one frame per animation frame of the browser.
//
// Back-end rule of this file: the canvas is the phone's screen. Its size in CSS pixels times the device pixel
// ratio is the screen in pixels. The left mouse button and the first touch are the primary pointer; a touch
// counts once (the browser's mouse events made from it are suppressed), a second finger is ignored; a press
// on a button or toggle presses it and still reaches the game's pointer; a press on a service overlay is the
// overlay's alone. A hidden page is paused and unfocused, a shown one resumed and focused; the window's focus
// is focus. The arrows, Tab, Space, Enter and Esc are the game's keys (keyboard play).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Keyboard.h"
#include "platform/Resources.h"
#include "platform/desktop/ServiceOverlay.h"

namespace wp {
class Engine;
}

namespace wp::desktop {
class GlRenderer;
}  // namespace wp::desktop

namespace wp::web {

class WebAudio;

class WebHost {
public:
    explicit WebHost(Engine& engine);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Takes the canvas (a CSS selector), makes its WebGL2 context and listens to the page; why it cannot (no
    // WebGL2, shaders that do not build), or nothing once it has.
    std::optional<std::string> Open(const std::string& canvas);

    // Hands the frames to the browser: from now on every animation frame runs one engine frame of the time
    // that passed, draws it and plays its sounds. Returns at once.
    void Run();
    // The browser's animation frame: one frame of the time since the previous one.
    void AnimationFrame();
    // One frame of `deltaTime` seconds: the engine's frame, then drawing and sound unless paused.
    void Frame(double deltaTime);
    // Draws the engine's current state (and keeps the screen size up to date).
    void Draw();
    // The last drawn frame's pixels, rows from the top (for tests; call right after Draw).
    Bitmap ReadPixels() const;

    // The local services whose screens are drawn over the game (set by the app; any may stay empty).
    desktop::ServiceOverlay overlay;
    // Runs after every frame the browser asked for (the app's bookkeeping).
    std::function<void()> afterFrame;

    // --- called from the page's event callbacks -----------------------------------------------------
    void PointerDown(float x, float y);  // CSS pixels of the canvas
    void PointerUp(float x, float y);
    void PointerMove(float x, float y);
    void UpdateScreenSize();
    void Visible(bool visible);
    void Focused(bool focused);
    void KeyDown(Keyboard::Key key);
    // Asks the browser for frames again after a rest (an event came, or the next thing is due).
    void Wake();
    // Frames drawn so far (the rest of the browser's frames found nothing new to draw).
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Times the page was hidden (and the game paused for it).
    int timesHidden() const { return timesHidden_; }
    // The touch that is the primary pointer, or -1.
    long primaryTouch = -1;

private:
    Engine& engine_;
    std::string canvas_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<desktop::GlRenderer> renderer_;
    std::unique_ptr<WebAudio> audio_;
    double ratio_ = 1;      // device pixels per CSS pixel
    double lastTime_ = -1;  // milliseconds, the previous animation frame
    bool pointerOnOverlay_ = false;
    bool resized_ = false;  // the canvas changed size since the last frame
    bool running_ = false;  // the browser runs the frames (Run)
    std::uint64_t framesDrawn_ = 0;
    int timesHidden_ = 0;
    // Seconds of stillness after which the host stops drawing (as the desktop's).
    static constexpr double kSettleSeconds = 0.3;
    double busyUntil_ = 0;  // game time until which frames are drawn even when nothing seems to move
    // The longest time at rest without an engine frame, seconds: work posted by a service waits no longer.
    static constexpr double kLongestRest = 0.25;
    // Seconds the host may still rest at `passed` seconds since the last engine frame; 0: run a frame.
    double RestLeft(double passed) const;
    bool Resting(double passed) const;
    // At rest the browser is asked for no frames until Wake: no event, nothing due, no work posted.
    void Sleep();
    bool sleeping_ = false;
    long wakeTimer_ = 0;
    std::uint64_t restActivity_ = 0;  // the engine's activity count after the last engine frame
    bool rested_ = false;             // browser frames were skipped since the last engine frame
};

}  // namespace wp::web
