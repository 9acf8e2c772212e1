// Label texts drawn with SDL_ttf and the DejaVu fonts, for the desktop renderer.
//
// Back-end rule of this file: it needs SDL_ttf and nothing of GL; a missing font is one log line, after which
// texts are simply not drawn.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/desktop/TextRasterizer.h"

namespace wp {
class Log;
}

namespace wp::desktop {

class TtfTextRasterizer : public TextRasterizer {
public:
    explicit TtfTextRasterizer(Log& log);
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    Bitmap Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align) override;
    void SetFontFiles(std::string regular, std::string bold) override {
        fontFiles_[0] = std::move(regular);
        fontFiles_[1] = std::move(bold);
    }

private:
    void* Font(int pixelSize, bool bold);

    Log* log_;
    bool ok_ = false;
    bool warned_ = false;
    std::string fontFiles_[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};  // regular, bold
    std::map<std::pair<int, bool>, void*> fonts_;  // TTF_Font*, null where the font did not load
};

}  // namespace wp::desktop
