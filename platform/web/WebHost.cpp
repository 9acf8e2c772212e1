#include "platform/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/desktop/FocusRing.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SceneMotion.h"
#include "platform/desktop/WidgetPress.h"
#include "platform/web/StbTextRasterizer.h"
#include "platform/web/WebAudio.h"

namespace wp::web {

namespace {

WebHost& Host(void* data) {
    return *static_cast<WebHost*>(data);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            Host(data).PointerDown(x, y);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            Host(data).PointerUp(x, y);
            break;
        default:
            Host(data).PointerMove(x, y);
            break;
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebHost& host = Host(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (host.primaryTouch < 0) {
                host.primaryTouch = t.identifier;
                host.PointerDown(x, y);
            }
        } else if (t.identifier == host.primaryTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                host.PointerMove(x, y);
            } else {
                host.primaryTouch = -1;
                host.PointerUp(x, y);
            }
        }
    }
    // Handled: the browser makes no mouse events of it, so that one touch is one press.
    return EM_TRUE;
}

// The keys of keyboard play go to the game, which moves its focus ring, presses, or opens its pause menu; a
// held key repeats its arrow but not its press. The page's own use of them (Tab moving the browser's focus,
// Space scrolling) is suppressed.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* data) {
    struct Binding {
        const char* name;
        Keyboard::Key key;
        bool repeats;
    };
    static constexpr Binding kKeys[] = {
        {"ArrowLeft", Keyboard::Key::Left, true}, {"ArrowRight", Keyboard::Key::Right, true},
        {"ArrowUp", Keyboard::Key::Up, true},     {"ArrowDown", Keyboard::Key::Down, true},
        {"Tab", Keyboard::Key::Tab, true},        {" ", Keyboard::Key::Space, false},
        {"Enter", Keyboard::Key::Enter, false},   {"Escape", Keyboard::Key::Escape, false},
    };
    const std::string key = e->key;
    for (const Binding& b : kKeys)
        if (key == b.name) {
            if (b.repeats || !e->repeat)
                Host(data).KeyDown(b.key);
            return EM_TRUE;
        }
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    Host(data).Wake();
    Host(data).UpdateScreenSize();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Host(data).Visible(!e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    Host(data).Focused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

void Tick(void* data) {
    Host(data).AnimationFrame();
}

void WakeUp(void* data) {
    Host(data).Wake();
}

}  // namespace

WebHost::WebHost(Engine& engine) : engine_(engine) {
    overlay.catalogue = &engine.catalogue;  // the services' texts in the player's language, as the game's
    engine.quitAvailable = false;           // a page cannot close itself: the player closes the tab
}

WebHost::~WebHost() {
    if (!canvas_.empty())
        emscripten_html5_remove_all_event_listeners();
    audio_.reset();
    renderer_.reset();
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
}

std::optional<std::string> WebHost::Open(const std::string& canvas) {
    canvas_ = canvas;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;  // as the desktop's window: no multisampling
    attributes.premultipliedAlpha = EM_FALSE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context_ <= 0)
        return "this browser gives no WebGL2 context";
    emscripten_webgl_make_context_current(context_);
    renderer_ =
        std::make_unique<desktop::GlRenderer>(engine_.log, std::make_unique<StbTextRasterizer>(engine_.log));
    if (!renderer_->ok())
        return "the renderer's shaders do not build";
    audio_ = std::make_unique<WebAudio>(engine_);

    const char* c = canvas_.c_str();
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    UpdateScreenSize();
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        Visible(false);
    return std::nullopt;
}

void WebHost::UpdateScreenSize() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth <= 0 || cssHeight <= 0)
        return;
    ratio_ = std::max(0.25, emscripten_get_device_pixel_ratio());
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio_)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio_)));
    // The canvas's own size too: a screen that happens to be the engine's default size (360 x 640 CSS
    // pixels at twice the density) would otherwise keep the page's 300 x 150 canvas, a corner blown up.
    int canvasWidth = 0, canvasHeight = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &canvasWidth, &canvasHeight);
    if (width != engine_.screen.width || height != engine_.screen.height || width != canvasWidth ||
        height != canvasHeight) {
        emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
        engine_.screen.width = width;
        engine_.screen.height = height;
        resized_ = true;
    }
    // A CSS pixel is a 96th of an inch.
    engine_.screen.dpi = static_cast<float>(96.0 * ratio_);
}

void WebHost::PointerDown(float x, float y) {
    Wake();
    x *= static_cast<float>(ratio_);
    y *= static_cast<float>(ratio_);
    pointerOnOverlay_ =
        overlay.Press(engine_.clock.time, {x, y}, engine_.screen.width, engine_.screen.height);
    if (pointerOnOverlay_)
        return;
    desktop::PressTopWidget(engine_, {x, y});
    engine_.PointerDown({x, y});
}

void WebHost::PointerUp(float x, float y) {
    Wake();
    if (!pointerOnOverlay_)
        engine_.PointerUp({x * static_cast<float>(ratio_), y * static_cast<float>(ratio_)});
    pointerOnOverlay_ = false;
}

void WebHost::PointerMove(float x, float y) {
    Wake();
    engine_.PointerMove({x * static_cast<float>(ratio_), y * static_cast<float>(ratio_)});
}

void WebHost::KeyDown(Keyboard::Key key) {
    Wake();
    // A showing ad or prompt takes Esc first, as its close button.
    if (key == Keyboard::Key::Escape && overlay.Escape(engine_.clock.time))
        return;
    engine_.KeyDown(key);
}

void WebHost::Visible(bool visible) {
    Wake();
    if (!visible && !engine_.paused())
        ++timesHidden_;
    engine_.SetPaused(!visible);
    engine_.SetFocused(visible);
    if (visible) {
        lastTime_ = -1;  // the time hidden is no game time
    } else if (running_) {
        // A hidden page gets no animation frames: the pause is taken now (the sound stops, the game's pause
        // hooks run), not when the page shows again.
        Frame(0);
    }
}

void WebHost::Focused(bool focused) {
    Wake();
    engine_.SetFocused(focused);
}

void WebHost::Frame(double deltaTime) {
    UpdateScreenSize();
    const std::uint64_t activity = engine_.activity();
    const std::uint64_t started = engine_.tweens.startedCount();
    engine_.Frame(deltaTime);
    if (audio_)
        audio_->SetPaused(engine_.paused());
    if (engine_.paused())
        return;
    if (audio_)
        audio_->Update();
    // At rest, as on the desktop, when nothing happened in this frame and nothing moves for a little while:
    // the last frame drawn stays on the page and the browser's frames cost next to nothing.
    if (resized_ || engine_.activity() != activity || engine_.tweens.startedCount() != started ||
        !engine_.mainThread.empty() || overlay.Animating(engine_.clock.time) || desktop::SceneMoving(engine_))
        busyUntil_ = engine_.clock.time + kSettleSeconds;
    resized_ = false;
    if (engine_.clock.time >= busyUntil_)
        return;
    Draw();
    ++framesDrawn_;
}

void WebHost::Draw() {
    if (!renderer_)
        return;
    UpdateScreenSize();
    emscripten_webgl_make_context_current(context_);
    renderer_->Draw(engine_, engine_.screen.width, engine_.screen.height);
    std::vector<desktop::ServiceOverlay::Box> boxes =
        overlay.Boxes(engine_.clock.time, engine_.screen.width, engine_.screen.height);
    desktop::AddFocusRing(engine_.keyboard, engine_.screen.width, engine_.screen.height, boxes);
    renderer_->DrawBoxes(boxes);
}

Bitmap WebHost::ReadPixels() const {
    return renderer_ ? renderer_->ReadPixels(engine_.screen.width, engine_.screen.height) : Bitmap{};
}

double WebHost::RestLeft(double passed) const {
    if (lastTime_ < 0 || resized_ || engine_.clock.time < busyUntil_ || engine_.activity() != restActivity_ ||
        !engine_.mainThread.empty())
        return 0;
    const double due = engine_.NextDue();
    const double wait = due >= 0 ? std::clamp(due - engine_.clock.realTime, 0.0, kLongestRest) : kLongestRest;
    return std::max(0.0, wait - passed);
}

bool WebHost::Resting(double passed) const {
    return RestLeft(passed) > 0;
}

void WebHost::Sleep() {
    if (sleeping_)
        return;
    const double now = emscripten_performance_now();
    const double left = RestLeft(lastTime_ < 0 ? 0 : std::max(0.0, (now - lastTime_) / 1000.0));
    sleeping_ = true;
    emscripten_pause_main_loop();
    wakeTimer_ = emscripten_set_timeout(WakeUp, left * 1000, this);
}

void WebHost::Wake() {
    if (!sleeping_)
        return;
    sleeping_ = false;
    emscripten_clear_timeout(wakeTimer_);
    emscripten_resume_main_loop();
}

void WebHost::AnimationFrame() {
    const double now = emscripten_performance_now();
    const double passed = lastTime_ < 0 ? 0 : std::max(0.0, (now - lastTime_) / 1000.0);
    // At rest a browser frame that brings nothing (no event, nothing due, no work posted, the same canvas)
    // runs no engine frame, as the desktop sleeps: the page then costs the phone next to nothing. The next
    // frame that runs takes the time spent resting whole; a long stall otherwise (a background tab, a
    // debugger) advances the game by at most a tenth of a second.
    if (Resting(passed)) {
        rested_ = true;
        Sleep();
        return;
    }
    const double dt = rested_ ? passed : std::min(passed, 0.1);
    rested_ = false;
    lastTime_ = now;
    Frame(dt);
    restActivity_ = engine_.activity();
    if (afterFrame)
        afterFrame();
}

void WebHost::Run() {
    running_ = true;
    emscripten_set_main_loop_arg(Tick, this, 0, EM_FALSE);
}

}  // namespace wp::web
