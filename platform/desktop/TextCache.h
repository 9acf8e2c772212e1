// Turns label texts into GL textures with the DejaVu fonts, keeping each one for as long as it is drawn.
//
// Back-end rule of this file: it needs a current GL context and SDL_ttf; a missing font is one log line,
// after which texts are simply not drawn.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace wp {
class Log;
}

namespace wp::desktop {

class TextCache {
public:
    struct Texture {
        unsigned id = 0;  // GL texture name
        int width = 0;    // pixels
        int height = 0;
    };

    explicit TextCache(Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ok() const { return ok_; }
    // Where font troubles are told; the engine being drawn.
    void SetLog(Log& log) { log_ = &log; }
    // The font files of the engine being drawn; fonts already open stay open.
    void SetFontFiles(std::string regular, std::string bold) {
        fontFiles_[0] = std::move(regular);
        fontFiles_[1] = std::move(bold);
    }
    // White text on a clear ground, tinted when drawn; null for empty text or when no font loads.
    // `wrapWidth` in pixels; 0: one line.
    const Texture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    // Drops the textures not asked for since the previous call.
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, bool, int>;
    struct Entry {
        Texture texture;
        bool used = false;
    };
    void* Font(int pixelSize, bool bold);

    Log* log_;
    bool ok_ = false;
    bool warned_ = false;
    std::string fontFiles_[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};  // regular, bold
    std::map<std::pair<int, bool>, void*> fonts_;
    std::map<Key, Entry> entries_;
};

}  // namespace wp::desktop
