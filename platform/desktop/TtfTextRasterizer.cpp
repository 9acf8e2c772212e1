#include "platform/desktop/TtfTextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

namespace wp::desktop {

namespace {

// `text` with the spaces it breaks at turned into line breaks: greedy, as wide as `width` allows. The font
// library would break there too, but it keeps the breaking space at the end of the line, which then stands
// a space off where a centred or right-aligned line belongs. A word wider than `width` stands on a line of
// its own, as the browser's rasteriser does.
std::string BreakLines(TTF_Font* font, const std::string& text, int width) {
    std::string out = text;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    auto fits = [&](std::size_t end) {
        int w = 0, h = 0;
        const std::string line = out.substr(lineStart, end - lineStart);
        return TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0 || w <= width;
    };
    for (std::size_t i = 0; i <= out.size(); ++i) {
        if (i < out.size() && out[i] == '\n') {
            lineStart = i + 1;
            lastSpace = std::string::npos;
        } else if (i == out.size() || out[i] == ' ') {
            if (!fits(i) && lastSpace != std::string::npos) {
                out[lastSpace] = '\n';
                lineStart = lastSpace + 1;
            }
            lastSpace = i;
        }
    }
    return out;
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer(Log& log) : log_(&log) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_->Error(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    ok_ = true;
}

TtfTextRasterizer::~TtfTextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (ok_)
        TTF_Quit();
}

void* TtfTextRasterizer::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    const std::string& path = fontFiles_[bold ? 1 : 0];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !warned_) {
        warned_ = true;
        log_->Error("Text: font " + path + " does not load (" + TTF_GetError() + "); labels are not drawn");
    }
    fonts_[key] = font;
    return font;
}

Bitmap TtfTextRasterizer::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                 Align align) {
    if (!ok_ || text.empty() || pixelSize <= 0)
        return {};
    auto* font = static_cast<TTF_Font*>(Font(std::min(pixelSize, 400), bold));
    if (!font)
        return {};
    SDL_Color white{255, 255, 255, 255};
    const std::string lines = wrapWidth > 0 ? BreakLines(font, text, wrapWidth) : text;
    if (wrapWidth > 0)
        TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // Broken at the line breaks alone: the library's own measure of a line is a little wider than the size
    // it reports, and it would break again a line that fits ("... the avatar: a" above a lone "a").
    SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0)
                                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!rendered)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return {};
    Bitmap b;
    b.width = rgba->w;
    b.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    b.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            b.rgba.data() + row * static_cast<std::size_t>(y),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * y, row);
    SDL_FreeSurface(rgba);
    return b;
}

}  // namespace wp::desktop
