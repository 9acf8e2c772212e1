// The desktop back end: an SDL2 window with an OpenGL 3.3 context that draws an engine's scene, feeds it the
// pointer, focus and pause events, plays its sounds, and paces the frames as the game asks.
//
// Back-end rule of this file: the window is the phone's screen. The left mouse button and the first touch are
// the primary pointer, in drawable pixels (HiDPI-correct); a press on a button or toggle presses it and is
// still the game's press, as on a phone; a press on a service overlay is the overlay's alone; focus gained or
// lost is a focus event, and the click that gives the focus back is a press as well; minimising pauses and
// restoring resumes; the arrows, Tab, Space, Enter and Esc are the game's keys (it draws the focus ring it
// asks for); F11 and Alt+Enter switch the whole screen on and off. When nothing has happened for a moment and
// nothing moves, it draws nothing and sleeps until input or the engine's next due time; the next event is
// drawn in the very next frame, and so is a window that changed size or was uncovered.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/Resources.h"
#include "platform/desktop/ServiceOverlay.h"

namespace wp {
class Engine;
}

namespace wp::desktop {

class GlRenderer;
class DesktopAudio;

class DesktopHost {
public:
    struct Options {
        int width = 720;  // window size in screen points
        int height = 1280;
        std::string title = "Wardrobe Pairs";
        bool hidden = false;  // no visible window (screenshots and tests)
        bool audio = true;
    };

    explicit DesktopHost(Engine& engine);
    // A problem that stops the game before its window opens (the data folder in use by another copy), shown
    // in a box of its own where there is a display, so that a player who started the game from a menu sees
    // why nothing opened. False when no box could be shown.
    static bool ShowStartUpProblem(const std::string& text);
    // Points the window at another engine (a fresh game in the same window, as tests do).
    void Attach(Engine& engine);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and the GL context; why it cannot (no display, no GL 3.3, ...), or nothing once open.
    std::optional<std::string> Open(const Options& options);
    // Open in two halves, for a start-up that does its own work while the driver gets ready. StartOpening
    // makes the window (hidden for now) and sets the engine's screen size from it, then makes the GL context
    // and the renderer on a worker thread. Until FinishOpening, the caller may use the engine but not the
    // host (the host's own calls wait for the worker). FinishOpening takes the context over on the calling
    // thread and shows the window; both return why the window cannot open, or nothing. The sound device opens
    // at the first UpdateAudio.
    std::optional<std::string> StartOpening(const Options& options);
    std::optional<std::string> FinishOpening();

    // Runs frames until the window is closed or Quit is called: events, one engine frame of the time that
    // passed, drawing, sound, then a wait for the next frame.
    void Run();
    void Quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Handles the pending window events; false once the window was asked to close.
    bool PumpEvents();
    // Draws the engine's current state into the back buffer (and keeps the screen size up to date).
    void Draw();
    void Present();
    // Hands the sounds the game asked for since the last call to the audio device.
    void UpdateAudio();
    // The last drawn frame's pixels, rows from the top.
    Bitmap ReadPixels() const;
    int drawCalls() const;
    // How many frames were put on the screen since the window opened.
    std::uint64_t framesPresented() const { return framesPresented_; }

    // The picture a task bar or window list shows for the window.
    void SetIcon(const Bitmap& icon);
    // Gives the window a new size in screen points, as a player dragging its edge would.
    void Resize(int width, int height);
    // Switches between the window and the whole screen (F11, Alt+Enter).
    void ToggleFullscreen();
    bool fullscreen() const;

    // Presses the topmost button or toggle under a screen point (drawable pixels); false when none is there.
    bool PressWidgetAt(float x, float y);

    // The local services whose screens are drawn over the game (set by the app; any may stay empty).
    ServiceOverlay overlay;
    // Asked about twice a second while Run runs (set by the app; may stay empty): true when the player
    // started the game again, and the window comes to the front, restored if it was minimised.
    std::function<bool()> askedForward;

private:
    // Seconds of game time frames go on being drawn after the last change, before the host rests.
    static constexpr double kSettleSeconds = 0.3;
    // The longest sleep at rest, seconds: work posted by a service thread waits no longer than this.
    static constexpr double kLongestRest = 0.25;

    // True while a tween runs, a particle effect plays or an overlay changes with time.
    bool Moving() const;
    // Sleeps until an event comes or the next thing the engine has due, whichever is first.
    void Rest();
    void PointerDown(float x, float y);
    // Brings the window to the front when `askedForward` says so, at most every kForwardCheckSeconds.
    void ComeForwardIfAsked(double now);
    static constexpr double kForwardCheckSeconds = 0.5;
    double forwardCheckedAt_ = -1;
    void WaitForNextFrame(double frameStart);
    void UpdateScreenSize();
    // The worker's half of the opening: the context, current on the worker until it is handed back.
    struct Made {
        void* context = nullptr;
        std::unique_ptr<GlRenderer> renderer;
        std::optional<std::string> problem;
    };
    Made MakeContext();
    // The host's own calls finish an opening still under way first (its problem is FinishOpening's to tell).
    void WaitForOpening();

    Engine* engine_;
    Options options_;
    std::future<Made> making_;  // valid from StartOpening until FinishOpening
    std::optional<std::string> openProblem_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<DesktopAudio> audio_;
    bool quit_ = false;
    bool sdlStarted_ = false;
    bool pointerOnOverlay_ = false;  // the current press went to an overlay, so its release is not the game's
    int swapInterval_ = -99;
    bool mustDraw_ = false;  // the window changed size or was uncovered since the last frame
    std::uint64_t framesPresented_ = 0;
};

}  // namespace wp::desktop
