// Turns a label's text into a picture: what the renderer asks of a font library, so that the desktop and the
// browser can each bring their own.
#pragma once

#include <string>

#include "platform/Resources.h"

namespace wp::desktop {

class TextRasterizer {
public:
    // Where each line of a wrapped text stands in the width of the widest.
    enum class Align { Left, Center, Right };

    virtual ~TextRasterizer() = default;
    // White text, its coverage in alpha, on a clear ground, rows from the top; an empty bitmap when nothing
    // can be drawn (no font, empty text). `pixelSize` is the font's height; `wrapWidth` in pixels, 0: one
    // line; `align` places each line of a wrapped text.
    virtual Bitmap Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align) = 0;
    // The font files to draw with from now on (those of the engine being drawn); fonts already open stay
    // open.
    virtual void SetFontFiles(std::string regular, std::string bold) = 0;
};

}  // namespace wp::desktop
