/*
 * Get looks a label up by text, capped size, weight and wrap width, and on a miss renders it
 * through SDL_ttf and uploads it as a GL texture. Font opens fonts on demand and keeps them until
 * destruction, while EndFrame drops textures by a used flag that Get sets. Calls, including
 * destruction, need the GL context current.
 */
#include "platform/desktop/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include "platform/Log.h"

namespace wp::desktop {

TextCache::TextCache(Log& log) : log_(&log) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_->Error(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    ok_ = true;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.texture.id);
    // Fonts close before TTF_Quit; null entries stand for failed opens.
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (ok_)
        TTF_Quit();
}

void* TextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    const std::string& path = fontFiles_[bold ? 1 : 0];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !warned_) {
        warned_ = true;
        log_->Error("Text: font " + path + " does not load (" + TTF_GetError() + "); labels are not drawn");
    }
    // A failed open is stored as null too, so the same size and weight is not tried again.
    fonts_[key] = font;
    return font;
}

const TextCache::Texture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (!ok_ || text.empty() || pixelSize <= 0)
        return nullptr;
    // Capped before the key is built, so sizes 500 and 900 share the entry for 400.
    pixelSize = std::min(pixelSize, 400);
    Key key{text, pixelSize, bold, wrapWidth};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.used = true;
        return &it->second.texture;
    }
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold));
    if (!font)
        return nullptr;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                                           static_cast<Uint32>(wrapWidth))
                                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!rendered)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return nullptr;
    Entry entry;
    entry.used = true;
    entry.texture.width = rgba->w;
    entry.texture.height = rgba->h;
    glGenTextures(1, &entry.texture.id);
    glBindTexture(GL_TEXTURE_2D, entry.texture.id);
    // Row length counts pixels but pitch counts bytes, 4 to a pixel: a padded pitch of 256 gives
    // 64. It is reset to 0 below because it would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only level 0 exists, and GL's default minifying filter would need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    // Map nodes do not move, so the pointer holds until EndFrame erases the entry.
    return &it->second.texture;
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A label last fetched in frame 1 has its flag cleared by that frame's call and is deleted
        // by the next.
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.texture.id);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace wp::desktop
