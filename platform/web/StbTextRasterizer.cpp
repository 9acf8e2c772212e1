// Label texts drawn with stb_truetype and the DejaVu fonts packed into the page's data, for the renderer in
// the browser (which has no SDL_ttf).
#include "platform/web/StbTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace wp::web {

// One font weight at one pixel size. The info keeps pointing into the bytes of data, so a face
// must hold both together.
struct StbTextRasterizer::Face {
    std::shared_ptr<const std::vector<unsigned char>> data;  // the font file; stb reads it in place
    stbtt_fontinfo info{};
    float scale = 1;  // font units to pixels
    int ascent = 0;   // pixels above the base line
    int height = 0;   // pixels of one line
    // Distance in pixels from one base line to the next: the height plus the font's line gap.
    int lineSkip = 0;
};

namespace {

using Face = StbTextRasterizer::Face;

// UTF-8 to code points; a broken sequence reads as U+FFFD, one byte at a time.
std::vector<int> CodePoints(const std::string& text) {
    std::vector<int> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        // The lead byte's top bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. Zero
        // marks a byte that cannot start a sequence.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The test against the end also keeps the loop below from reading past the text when its
        // last sequence is cut short.
        if (length == 0 || end - p < length) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        // The shift leaves just the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        unsigned cp = length == 1 ? c : c & (0x7Fu >> length);
        bool ok = true;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        out.push_back(static_cast<int>(cp));
        p += length;
    }
    return out;
}

// Distance the pen moves past cp, in fractional pixels, kerned against the following code point;
// next is 0 at the end of a line.
float Advance(const Face& f, int cp, int next) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &advance, &bearing);
    float a = static_cast<float>(advance) * f.scale;
    if (next)
        a += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, cp, next)) * f.scale;
    return a;
}

// Sums the same advances that Render moves its pen by, so the measured width and the drawn
// positions agree.
float Width(const Face& f, const std::vector<int>& line) {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        w += Advance(f, line[i], i + 1 < line.size() ? line[i + 1] : 0);
    return w;
}

// Greedy wrapping at spaces (and at line breaks); a word wider than the box stands on a line of its own.
std::vector<std::vector<int>> Lines(const Face& f, const std::vector<int>& text, int wrapWidth) {
    // Starting with one empty line keeps back() valid and the result non-empty, which Render's
    // height sum relies on.
    std::vector<std::vector<int>> lines(1);
    std::vector<int> word;
    auto flushWord = [&] {
        if (word.empty())
            return;
        // The joined line is measured as a whole, so the space and the kerning around it count. In
        // a box of 100, a line of 70 that would grow to 104 stays as it is and the word opens the
        // next one.
        std::vector<int> candidate = lines.back();
        if (!candidate.empty())
            candidate.push_back(' ');
        candidate.insert(candidate.end(), word.begin(), word.end());
        if (wrapWidth > 0 && !lines.back().empty() && Width(f, candidate) > static_cast<float>(wrapWidth))
            lines.push_back(word);
        else
            lines.back() = std::move(candidate);
        word.clear();
    };
    for (int cp : text) {
        // Two breaks in a row leave an empty line between them, which still takes up its height.
        if (cp == '\n') {
            flushWord();
            lines.emplace_back();
        } else if (cp == ' ' && wrapWidth > 0) {
            flushWord();
        } else {
            // Without a wrap width, spaces land here too and are kept as typed; with one, a run of
            // spaces shrinks to a single space, since flushing an empty word does nothing.
            word.push_back(cp);
        }
    }
    flushWord();
    return lines;
}

}  // namespace

StbTextRasterizer::StbTextRasterizer(Log& log) : log_(&log) {}

// Defaulted here because Face is complete only in this file, and destroying the cached faces needs
// its full definition.
StbTextRasterizer::~StbTextRasterizer() = default;

// Looks up the face for a size and weight, building and caching it on first use. Null means the
// font did not load.
const StbTextRasterizer::Face* StbTextRasterizer::FaceFor(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = faces_.find(key); it != faces_.end())
        return it->second.get();
    // Every size of one font shares its file.
    std::shared_ptr<const std::vector<unsigned char>> data;
    for (auto& [k, f] : faces_)
        if (k.second == bold && f)
            data = f->data;
    const std::string& path = bold ? bold_ : regular_;
    if (!data) {
        std::ifstream in(path, std::ios::binary);
        auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as no bytes, so data stays null and the failure
        // branch below takes it.
        if (!bytes->empty())
            data = std::move(bytes);
    }
    auto face = std::make_unique<Face>();
    if (!data || !stbtt_InitFont(&face->info, data->data(), stbtt_GetFontOffsetForIndex(data->data(), 0))) {
        if (!warned_) {
            warned_ = true;
            log_->Error("Text: font " + path + " does not load; labels are not drawn");
        }
        // Caching the null spares later calls for this size and weight another read of the file;
        // the lookup above hands it straight back.
        faces_[key] = nullptr;
        return nullptr;
    }
    face->data = std::move(data);
    // The size is the em square in pixels, as a point size at 72 dots per inch is.
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    // Rounding up keeps whole rows for partly covered edges. The descent is negative in the font,
    // hence the sign change: 9.3 above and 2.4 below the base line give 10 + 3 = 13 rows.
    face->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * face->scale));
    face->height = face->ascent + static_cast<int>(std::ceil(static_cast<float>(-descent) * face->scale));
    face->lineSkip = face->height + static_cast<int>(std::round(static_cast<float>(gap) * face->scale));
    return (faces_[key] = std::move(face)).get();
}

// Lays the text out in lines, sizes the bitmap to the widest, then blends each glyph's coverage
// into one alpha plane. Empty text, a size of zero or less, or a missing font gives an empty
// bitmap.
Bitmap StbTextRasterizer::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                 Align align) {
    if (text.empty() || pixelSize <= 0)
        return {};
    // Sizes above 400 are drawn at 400, which bounds the bitmap's dimensions per glyph.
    const Face* face = FaceFor(std::min(pixelSize, 400), bold);
    if (!face)
        return {};
    const auto lines = Lines(*face, CodePoints(text), wrapWidth);
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, Width(*face, line));
    // One spare column takes in the fractional pen position and soft edges: a widest line of 41.2
    // gives 43 columns. Text without any advance still gets one.
    const int width = std::max(1, static_cast<int>(std::ceil(widest)) + 1);
    const int height = face->height + face->lineSkip * static_cast<int>(lines.size() - 1);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const auto& line = lines[row];
        const float baseline = static_cast<float>(face->ascent + face->lineSkip * static_cast<int>(row));
        // Whole pixels, as the desktop's font library places its lines.
        const float room = std::floor(widest - Width(*face, line));
        float x = align == Align::Center ? std::floor(room / 2) : align == Align::Right ? room : 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int cp = line[i];
            // The pen's fraction of a pixel goes into the glyph's rasterizing and its whole part
            // into the placement, so at 12.25 the glyph is drawn shifted by 0.25 and placed from
            // column 12.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&face->info, cp, face->scale, face->scale, shift, 0, &x0, &y0,
                                                &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still advances below.
            if (gw > 0 && gh > 0) {
                std::vector<std::uint8_t> glyph(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
                stbtt_MakeCodepointBitmapSubpixel(&face->info, glyph.data(), gw, gh, gw, face->scale,
                                                  face->scale, shift, 0, cp);
                const int left = static_cast<int>(std::floor(x)) + x0;
                // The box is relative to the base line with y downwards, so y0 is negative for the
                // part of a glyph above it.
                const int top = static_cast<int>(baseline) + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = top + gy;
                    // Parts of a glyph that overhang the bitmap are clipped here and in the column
                    // test below, which keeps the index in range.
                    if (py < 0 || py >= height)
                        continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = left + gx;
                        if (px < 0 || px >= width)
                            continue;
                        auto& out = alpha[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(px)];
                        // Neighbouring boxes can overlap, so the larger coverage wins; plain
                        // assignment would let one glyph's empty corner erase another's edge.
                        out =
                            std::max(out, glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) +
                                                static_cast<std::size_t>(gx)]);
                    }
                }
            }
            x += Advance(*face, cp, i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    // The colour is white in every pixel, even the transparent ones, and the coverage goes into
    // alpha alone.
    Bitmap b{width, height, std::vector<std::uint8_t>(alpha.size() * 4)};
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        b.rgba[i * 4 + 0] = 255;
        b.rgba[i * 4 + 1] = 255;
        b.rgba[i * 4 + 2] = 255;
        b.rgba[i * 4 + 3] = alpha[i];
    }
    return b;
}

}  // namespace wp::web
