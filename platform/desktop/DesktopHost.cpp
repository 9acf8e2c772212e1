#include "platform/desktop/DesktopHost.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/desktop/DesktopAudio.h"
#include "platform/desktop/FocusRing.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SceneMotion.h"
#include "platform/desktop/TtfTextRasterizer.h"
#include "platform/desktop/WidgetPress.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp::desktop {

namespace {

SDL_Window* Win(void* w) {
    return static_cast<SDL_Window*>(w);
}

}  // namespace

bool DesktopHost::ShowStartUpProblem(const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wardrobe Pairs", text.c_str(), nullptr) == 0;
}

DesktopHost::DesktopHost(Engine& engine) : engine_(&engine) {
    overlay.catalogue = &engine.catalogue;
}

void DesktopHost::Attach(Engine& engine) {
    WaitForOpening();
    engine_ = &engine;
    overlay.catalogue = &engine.catalogue;
    if (audio_)
        audio_ = std::make_unique<DesktopAudio>(engine);
    if (window_)
        UpdateScreenSize();
}

DesktopHost::~DesktopHost() {
    // An opening never finished (the start-up stopped first): its context is let go and cleaned up here.
    if (making_.valid()) {
        Made made = making_.get();
        context_ = made.context;
        renderer_ = std::move(made.renderer);
    }
    audio_.reset();
    if (context_)
        SDL_GL_MakeCurrent(Win(window_), context_);
    renderer_.reset();
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(Win(window_));
    if (sdlStarted_)
        SDL_Quit();
}

std::optional<std::string> DesktopHost::Open(const Options& options) {
    if (auto problem = StartOpening(options))
        return problem;
    return FinishOpening();
}

std::optional<std::string> DesktopHost::StartOpening(const Options& options) {
    options_ = options;
    // A phone has no mouse: touches must not be turned into mouse presses twice, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A click that brings the window back into focus is also a click on the game, as a tap on a phone is.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return openProblem_ = std::string("no video: ") + SDL_GetError();
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Shown once it can draw: a start-up that fails before then opens nothing on the screen.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    // A tall window is shrunk to fit the display, keeping the portrait shape.
    int w = options.width, h = options.height;
    SDL_Rect usable;
    if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h) {
        w = w * usable.h * 9 / (h * 10);
        h = usable.h * 9 / 10;
    }
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_)
        return openProblem_ = std::string("no window: ") + SDL_GetError();
    UpdateScreenSize();
    // The driver's set-up (the context, compiling the shaders, the first textures) is most of a start; the
    // caller's engine work goes on meanwhile. Nothing else touches the window until the worker is done.
    making_ = std::async(std::launch::async, &DesktopHost::MakeContext, this);
    return std::nullopt;
}

DesktopHost::Made DesktopHost::MakeContext() {
    // SDL keeps per-thread data (its error text, the current context) for every thread that calls it and
    // frees it by itself only for threads it started; this one is ours, so it is let go on the way out.
    struct ThreadDataRelease {
        ~ThreadDataRelease() { SDL_TLSCleanup(); }
    } releaseAtEnd;
    Made made;
    SDL_Window* window = Win(window_);
    made.context = SDL_GL_CreateContext(window);
    if (!made.context) {
        made.problem = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return made;
    }
    if (epoxy_gl_version() < 33)
        made.problem = "OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3";
    else
        made.renderer =
            std::make_unique<GlRenderer>(engine_->log, std::make_unique<TtfTextRasterizer>(engine_->log));
    if (made.renderer && !made.renderer->ok())
        made.problem = "the renderer's shaders do not build";
    // Let go of the context, so that the thread that draws can take it.
    if (made.renderer)
        glFinish();
    SDL_GL_MakeCurrent(window, nullptr);
    return made;
}

std::optional<std::string> DesktopHost::FinishOpening() {
    if (!making_.valid())
        return openProblem_;
    Made made = making_.get();
    context_ = made.context;
    if (context_)
        SDL_GL_MakeCurrent(Win(window_), context_);
    renderer_ = std::move(made.renderer);
    if (made.problem) {
        renderer_.reset();
        return openProblem_ = std::move(made.problem);
    }
    if (!options_.hidden)
        SDL_ShowWindow(Win(window_));
    UpdateScreenSize();
    return std::nullopt;
}

void DesktopHost::WaitForOpening() {
    if (making_.valid())
        FinishOpening();
}

void DesktopHost::UpdateScreenSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(Win(window_), &dw, &dh);
    if (dw > 0 && dh > 0) {
        engine_->screen.width = dw;
        engine_->screen.height = dh;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 && ww > 0)
        engine_->screen.dpi = ddpi * static_cast<float>(dw) / static_cast<float>(ww);
}

bool DesktopHost::PressWidgetAt(float x, float y) {
    return PressTopWidget(*engine_, {x, y});
}

void DesktopHost::PointerDown(float x, float y) {
    // A press on an overlay is the overlay's alone: on a phone the service's screen lies over the app. A
    // press on a button or toggle presses it and, as a touch on a phone does, still reaches the game's
    // pointer.
    pointerOnOverlay_ =
        overlay.Press(engine_->clock.time, {x, y}, engine_->screen.width, engine_->screen.height);
    if (pointerOnOverlay_)
        return;
    PressWidgetAt(x, y);
    engine_->PointerDown({x, y});
}

void DesktopHost::SetIcon(const Bitmap& icon) {
    WaitForOpening();
    if (!window_ || icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() < static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4)
        return;
    // SDL copies the pixels; it only reads them here.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(Win(window_), surface);
    SDL_FreeSurface(surface);
}

void DesktopHost::Resize(int width, int height) {
    WaitForOpening();
    if (!window_)
        return;
    SDL_SetWindowSize(Win(window_), width, height);
    UpdateScreenSize();
}

void DesktopHost::ToggleFullscreen() {
    WaitForOpening();
    if (!window_)
        return;
    const bool full = (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(Win(window_), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine_->log.Warning(std::string("Fullscreen cannot be switched: ") + SDL_GetError());
    UpdateScreenSize();
}

bool DesktopHost::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool DesktopHost::PumpEvents() {
    WaitForOpening();
    if (!window_)
        return false;
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    SDL_GL_GetDrawableSize(Win(window_), &dw, &dh);
    // Mouse positions come in window points; the game works in drawable pixels.
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
                // F11 and Alt+Enter switch between the window and the whole screen; the layout follows the
                // size change that comes of it.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN &&
                                                                       (e.key.keysym.mod & KMOD_ALT) != 0))) {
                    ToggleFullscreen();
                    break;
                }
                // The keys of keyboard play go to the game, which moves its focus ring, presses, or opens
                // its pause menu; a held key repeats its arrow but not its press.
                switch (e.key.keysym.sym) {
                    case SDLK_LEFT:
                        engine_->KeyDown(Keyboard::Key::Left);
                        break;
                    case SDLK_RIGHT:
                        engine_->KeyDown(Keyboard::Key::Right);
                        break;
                    case SDLK_UP:
                        engine_->KeyDown(Keyboard::Key::Up);
                        break;
                    case SDLK_DOWN:
                        engine_->KeyDown(Keyboard::Key::Down);
                        break;
                    case SDLK_TAB:
                        engine_->KeyDown(Keyboard::Key::Tab);
                        break;
                    case SDLK_SPACE:
                        if (!e.key.repeat)
                            engine_->KeyDown(Keyboard::Key::Space);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        if (!e.key.repeat)
                            engine_->KeyDown(Keyboard::Key::Enter);
                        break;
                    case SDLK_ESCAPE:
                        // A showing ad or prompt takes it first, as its close button.
                        if (!e.key.repeat && !overlay.Escape(engine_->clock.time))
                            engine_->KeyDown(Keyboard::Key::Escape);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    PointerDown(static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && !pointerOnOverlay_)
                    engine_->PointerUp(
                        {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
                break;
            case SDL_MOUSEMOTION:
                engine_->PointerMove(
                    {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.fingerId == 0 || SDL_GetNumTouchFingers(e.tfinger.touchId) <= 1)
                    PointerDown(e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh));
                break;
            case SDL_FINGERUP:
                if (!pointerOnOverlay_)
                    engine_->PointerUp(
                        {e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)});
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine_->SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine_->SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine_->SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        engine_->SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        mustDraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        mustDraw_ = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return !quit_;
}

void DesktopHost::Draw() {
    WaitForOpening();
    if (!renderer_)
        return;
    UpdateScreenSize();
    renderer_->Draw(*engine_, engine_->screen.width, engine_->screen.height);
    std::vector<ServiceOverlay::Box> boxes =
        overlay.Boxes(engine_->clock.time, engine_->screen.width, engine_->screen.height);
    AddFocusRing(engine_->keyboard, engine_->screen.width, engine_->screen.height, boxes);
    renderer_->DrawBoxes(boxes);
}

void DesktopHost::UpdateAudio() {
    // The sound device opens with the first sound handed over, after the first frame is on the screen: a
    // sound server can take a while to answer.
    if (!audio_ && options_.audio && renderer_)
        audio_ = std::make_unique<DesktopAudio>(*engine_);
    if (audio_)
        audio_->Update();
}

void DesktopHost::Present() {
    WaitForOpening();
    if (!window_)
        return;
    int want = engine_->screen.vSyncCount > 0 ? 1 : 0;
    if (want != swapInterval_) {
        SDL_GL_SetSwapInterval(want);
        swapInterval_ = want;
    }
    SDL_GL_SwapWindow(Win(window_));
    ++framesPresented_;
}

Bitmap DesktopHost::ReadPixels() const {
    return renderer_ ? renderer_->ReadPixels(engine_->screen.width, engine_->screen.height) : Bitmap{};
}

int DesktopHost::drawCalls() const {
    return renderer_ ? renderer_->drawCalls() : 0;
}

void DesktopHost::WaitForNextFrame(double frameStart) {
    // Sleep out the rest of the frame rather than spin; with vertical sync the swap already waited.
    int fps = engine_->screen.targetFrameRate > 0 ? engine_->screen.targetFrameRate : 60;
    if (engine_->screen.vSyncCount > 0 && engine_->screen.targetFrameRate <= 0)
        return;
    double frame = 1.0 / fps;
    double now =
        static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    double rest = frameStart + frame - now;
    if (rest > 0.0005)
        SDL_Delay(static_cast<Uint32>(rest * 1000));
}

bool DesktopHost::Moving() const {
    // A held game stands still, whatever its tweens were doing.
    if (engine_->clockHeld())
        return false;
    return overlay.Animating(engine_->clock.time) || SceneMoving(*engine_);
}

void DesktopHost::Run() {
    WaitForOpening();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double last = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
    double busyUntil = 0;  // real time until which frames are drawn even when nothing seems to move
    bool resting = false;
    while (PumpEvents()) {
        double start = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
        ComeForwardIfAsked(start);
        // A long stall (a dragged window, a debugger) advances the game by at most a tenth of a second. Time
        // spent resting is passed on whole: nothing was due in it, so one long frame ends where many would.
        double dt = resting ? std::max(start - last, 0.0) : std::clamp(start - last, 0.0, 0.1);
        last = start;
        const std::uint64_t activity = engine_->activity();
        const std::uint64_t started = engine_->tweens.startedCount();
        engine_->Frame(dt);
        // The pause menu's Quit ends the run as the window's close button does.
        if (engine_->quitRequested())
            quit_ = true;
        if (audio_)
            audio_->SetPaused(engine_->paused());
        if (engine_->paused() && (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_MINIMIZED)) {
            // Minimised: nothing to draw; wait for the restore without using the processor. The real clock
            // runs on meanwhile (an ad left showing still ends), the game's stands still.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Paused under a full-screen ad, the still scene is drawn with the ad over it, which moves.
        // At rest when nothing happened in this frame and nothing moves, for a little while: a press's look
        // and other short effects that follow the clock alone have gone by then. The last frame drawn stays
        // on the screen; the host sleeps until input or the next thing due.
        // A window that changed its shape or was uncovered shows the old frame cut or stretched, or
        // nothing, until a new one is drawn.
        if (engine_->activity() != activity || engine_->tweens.startedCount() != started ||
            !engine_->mainThread.empty() || Moving() || mustDraw_)
            busyUntil = engine_->clock.realTime + kSettleSeconds;
        mustDraw_ = false;
        resting = engine_->clock.realTime >= busyUntil;
        if (resting) {
            UpdateAudio();
            Rest();
            continue;
        }
        Draw();
        UpdateAudio();
        Present();
        WaitForNextFrame(start);
    }
}

void DesktopHost::ComeForwardIfAsked(double now) {
    if (!askedForward || (forwardCheckedAt_ >= 0 && now - forwardCheckedAt_ < kForwardCheckSeconds))
        return;
    forwardCheckedAt_ = now;
    if (!askedForward() || !window_)
        return;
    if (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(Win(window_));
    SDL_RaiseWindow(Win(window_));
    engine_->log.Info("Window: brought to the front (the game was started again)");
}

void DesktopHost::Rest() {
    const double due = engine_->NextDue();
    double wait = kLongestRest;
    if (due >= 0)
        wait = std::clamp(due - engine_->clock.realTime, 0.0, kLongestRest);
    // Wakes on any event, which the next frame then takes; leaves it queued.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
}

}  // namespace wp::desktop
