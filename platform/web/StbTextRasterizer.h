// Label texts drawn with stb_truetype and the DejaVu fonts, for the renderer in the browser.
//
// Back-end rule of this file: it needs the font files in the page's file system and nothing of GL; a missing
// font is one log line, after which texts are simply not drawn. Sizes, line spacing and wrapping follow the
// desktop's font library: the size is the em square in pixels, lines break at spaces to fit the width.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/desktop/TextRasterizer.h"

namespace wp {
class Log;
}

namespace wp::web {

class StbTextRasterizer : public desktop::TextRasterizer {
public:
    explicit StbTextRasterizer(Log& log);
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    Bitmap Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align) override;
    void SetFontFiles(std::string regular, std::string bold) override {
        regular_ = std::move(regular);
        bold_ = std::move(bold);
    }

    struct Face;

private:
    // The font at a size, null where it does not load.
    const Face* FaceFor(int pixelSize, bool bold);

    Log* log_;
    std::string regular_, bold_;  // font files
    bool warned_ = false;
    std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
};

}  // namespace wp::web
