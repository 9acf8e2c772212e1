// The game in a web page: the page's storage is mounted and loaded before this runs (storage.js), then the
// game boots on it and the browser runs its frames. `wp_probe` hands the page's tests the state dump of the
// shared play runner, with the screen boxes of the buttons, in CSS pixels.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/art/ArtCache.h"
#include "game/art/GameArt.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/Engine.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "platform/web/WebHost.h"
#include "tools/play/PlaySession.h"
#include "tools/play/RecordJson.h"

namespace {

using namespace wp;

// Frames belong to the browser, not to a script: the probe's session never moves the game.
class NoDriver : public play::PlayDriver {
public:
    void Frame(double) override {}
};

struct Game {
    std::unique_ptr<Engine> engine;
    LocalServices services;
    std::unique_ptr<web::WebHost> host;
    NoDriver driver;
    std::unique_ptr<play::PlaySession> probe;
    double started = 0;
    bool firstFrame = true;
};

// The one game of the page, alive until the page goes.
Game* game = nullptr;

// Where the canvas starts on the page, in CSS pixels (it keeps inside the screen's safe area).
Vector2 CanvasOffset() {
    return {static_cast<float>(EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; })),
            static_cast<float>(EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; }))};
}

void CollectWidgets(SceneObject& o, float ratio, Vector2 offset, nlohmann::json& out) {
    if (!o.activeSelf())
        return;
    auto* rt = o.GetComponent<RectTransform>();
    auto* button = o.GetComponent<Button>();
    auto* toggle = o.GetComponent<Toggle>();
    if (rt && ((button && button->enabled) || (toggle && toggle->enabled))) {
        const Rect r = rt->ScreenRect();
        out.push_back({{"name", o.name()},
                       {"x", offset.x + (r.x + r.width / 2) / ratio},
                       {"y", offset.y + (r.y + r.height / 2) / ratio},
                       {"width", r.width / ratio},
                       {"height", r.height / ratio}});
    }
    for (const auto& ch : o.children())
        CollectWidgets(*ch, ratio, offset, out);
}

}  // namespace

extern "C" {

// The state dump as JSON text: the play runner's dump, "widgets" (enabled buttons and toggles with their
// centres on the page and sizes, CSS pixels), "ratio" (device pixels per CSS pixel; the dump's card
// positions are device pixels of the canvas) and "page" (frames drawn, times hidden, paused, focused, the
// texts' language, where the canvas starts on the page).
EMSCRIPTEN_KEEPALIVE const char* wp_probe() {
    static std::string text;
    if (!game || !game->probe)
        return "null";
    nlohmann::json dump = game->probe->Dump(false);
    const float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    nlohmann::json widgets = nlohmann::json::array();
    const Vector2 offset = CanvasOffset();
    for (Canvas* c : desktop::GlRenderer::CanvasesInDrawOrder(*game->engine))
        CollectWidgets(c->sceneObject(), ratio, offset, widgets);
    dump["widgets"] = std::move(widgets);
    dump["ratio"] = ratio;
    dump["page"] = {{"framesDrawn", game->host->framesDrawn()},
                    {"timesHidden", game->host->timesHidden()},
                    {"paused", game->engine->paused()},
                    {"focused", game->engine->focused()},
                    {"language", game->engine->catalogue.language()},
                    {"canvas", {{"left", offset.x}, {"top", offset.y}}}};
    text = play::JsonLine(dump);  // a text that is not UTF-8 shows replaced rather than throwing
    return text.c_str();
}

}  // extern "C"

int main() {
    game = new Game;
    game->started = emscripten_get_now();
    game->engine = std::make_unique<Engine>(AppData("/data"), Resources("/resources"));
    Engine& engine = *game->engine;
    engine.log.SetEcho(true);
    engine.Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) | 1u);
    if (auto problem = GameBoot::Boot(engine, {.systemLanguage = true}, game->services)) {
        std::fprintf(stderr, "wardrobe-pairs: %s\n", problem->c_str());
        EM_ASM({ Module.wpFailed(UTF8ToString($0)); }, problem->c_str());
        return 1;
    }
    // The pictures the page unpacked from the site's painted copy (art.js), when it could; then the copy's
    // 12 MB go.
    GameArt::SetCacheFolder("/art");
    GameArt::Register(engine);
    std::error_code gone;
    std::filesystem::remove(std::filesystem::path("/art") / ArtCache::kFileName, gone);
    game->host = std::make_unique<web::WebHost>(engine);
    web::WebHost& host = *game->host;
    host.overlay.ads = game->services.ads;
    host.overlay.review = game->services.storeReview;
    host.overlay.vibration = game->services.vibration;
    if (auto problem = host.Open("#canvas")) {
        std::fprintf(stderr, "wardrobe-pairs: %s\n", problem->c_str());
        EM_ASM({ Module.wpFailed(UTF8ToString($0)); }, problem->c_str());
        return 1;
    }
    host.afterFrame = [] {
        if (!game->firstFrame)
            return;
        game->firstFrame = false;
        const double ms = emscripten_get_now() - game->started;
        game->engine->log.Info("First frame drawn " + std::to_string(static_cast<int>(ms)) +
                               " ms after start");
        EM_ASM({ Module.wpStarted($0); }, ms);
    };
    game->probe = std::make_unique<play::PlaySession>(engine, game->services, game->driver);
    engine.LoadSceneNow(GameScene::kName);
    host.Run();
    return 0;
}
