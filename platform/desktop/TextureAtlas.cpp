#include "platform/desktop/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Math.h"
#include "platform/desktop/Gl.h"

namespace wp::desktop {

namespace {

int RoundUp4(int v) {
    return (v + 3) / 4 * 4;
}

// `b` with `border` pixels of its own edges around it, in a box of `w` × `h` (at least the bordered size):
// each row is its picture row copied whole, its end pixels repeated out to the box's edges.
Bitmap Bordered(const Bitmap& b, int border, int w, int h) {
    Bitmap out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const auto row = static_cast<std::size_t>(b.width) * 4;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from =
            b.rgba.data() + static_cast<std::size_t>(std::clamp(y - border, 0, b.height - 1)) * row;
        std::uint8_t* to = out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < border; ++x)
            std::copy_n(from, 4, to + static_cast<std::size_t>(x) * 4);
        std::copy_n(from, row, to + static_cast<std::size_t>(border) * 4);
        for (int x = border + b.width; x < w; ++x)
            std::copy_n(from + row - 4, 4, to + static_cast<std::size_t>(x) * 4);
    }
    return out;
}

// A software driver frees the old array into the heap of this process, where it would stay resident:
// handed back to the system at once.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    glFinish();
    malloc_trim(0);
#endif
}

}  // namespace

Bitmap TextureAtlas::HalfSize(const Bitmap& src) {
    Bitmap out;
    out.width = std::max(1, src.width / 2);
    out.height = std::max(1, src.height / 2);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    // Past the last row or column (an odd size, or one pixel across) the last one is read again.
    const auto row = static_cast<std::size_t>(src.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* top =
            src.rgba.data() + static_cast<std::size_t>(std::min(2 * y, src.height - 1)) * row;
        const std::uint8_t* bottom =
            src.rgba.data() + static_cast<std::size_t>(std::min(2 * y + 1, src.height - 1)) * row;
        std::uint8_t* to =
            out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            const auto left = static_cast<std::size_t>(std::min(2 * x, src.width - 1)) * 4,
                       right = static_cast<std::size_t>(std::min(2 * x + 1, src.width - 1)) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                to[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>(
                    (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
    return out;
}

std::array<float, 4> TextureAtlas::OpaqueCore(const Bitmap& b) {
    auto opaque = [&b](int x, int y) {
        return b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3] == 255;
    };
    const int cx = b.width / 2, cy = b.height / 2;
    if (b.width < 4 || b.height < 4 || !opaque(cx, cy))
        return {0, 0, 0, 0};
    // Each row's opaque run through the middle column.
    std::vector<int> left(static_cast<std::size_t>(b.height), -1),
        right(static_cast<std::size_t>(b.height), -1);
    for (int y = 0; y < b.height; ++y) {
        if (!opaque(cx, y))
            continue;
        int x0 = cx, x1 = cx + 1;
        while (x0 > 0 && opaque(x0 - 1, y))
            --x0;
        while (x1 < b.width && opaque(x1, y))
            ++x1;
        left[static_cast<std::size_t>(y)] = x0;
        right[static_cast<std::size_t>(y)] = x1;
    }
    // Rows taken outwards from the middle, one each way at a time: the widest box of them all.
    int bestArea = 0, bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
    int x0 = left[static_cast<std::size_t>(cy)], x1 = right[static_cast<std::size_t>(cy)];
    for (int d = 0; cy - d >= 0 && cy + d < b.height; ++d) {
        const auto top = static_cast<std::size_t>(cy - d), bottom = static_cast<std::size_t>(cy + d);
        if (left[top] < 0 || left[bottom] < 0)
            break;
        x0 = std::max({x0, left[top], left[bottom]});
        x1 = std::min({x1, right[top], right[bottom]});
        if ((x1 - x0) * (2 * d + 1) > bestArea) {
            bestArea = (x1 - x0) * (2 * d + 1);
            bx0 = x0, bx1 = x1, by0 = cy - d, by1 = cy + d + 1;
        }
    }
    // A read near the box's edge may mix in what lies outside it: at full size a pixel, at the smallest level
    // `kBorder`. Past the picture's own edge lie its edge pixels again.
    constexpr int kIn = kBorder + 1;
    const int ix0 = bx0 > 0 ? bx0 + kIn : 0, iy0 = by0 > 0 ? by0 + kIn : 0,
              ix1 = bx1 < b.width ? bx1 - kIn : b.width, iy1 = by1 < b.height ? by1 - kIn : b.height;
    if (ix1 <= ix0 || iy1 <= iy0)
        return {0, 0, 0, 0};
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    return {static_cast<float>(ix0) / w, static_cast<float>(iy0) / h, static_cast<float>(ix1 - ix0) / w,
            static_cast<float>(iy1 - iy0) / h};
}

std::vector<float> TextureAtlas::Reach(const Bitmap& b) {
    std::vector<float> reach(kReachSectors, 0);
    constexpr float kSector = 2 * kPi / kReachSectors;
    // A bilinear read mixes the pixels whose middles lie less than a pixel from it on each axis: within 1.5.
    constexpr float kSpread = 1.5f;
    const float cx = static_cast<float>(b.width) / 2, cy = static_cast<float>(b.height) / 2;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            if (b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       3] == 0)
                continue;
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::hypot(dx, dy), far = d + kSpread;
            if (d <= kSpread * 1.01f) {
                for (float& r : reach)
                    r = std::max(r, far);
                continue;
            }
            // The angles the pixel's reach spans, a little wider for rounding.
            const float a = std::atan2(dy, dx), half = std::asin(kSpread / d) * 1.01f + 1e-4f;
            const int from = static_cast<int>(std::floor((a - half) / kSector)),
                      to = static_cast<int>(std::floor((a + half) / kSector));
            for (int s = from; s <= to; ++s) {
                float& r =
                    reach[static_cast<std::size_t>((s % kReachSectors + kReachSectors) % kReachSectors)];
                r = std::max(r, far);
            }
        }
    return reach;
}

bool TextureAtlas::PlainCore(const Bitmap& b, const std::array<float, 4>& core,
                             std::array<std::uint8_t, 4>& colour) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The core's pixels and the one around them that a read at its edge mixes in.
    const int x0 = std::max(0, static_cast<int>(std::lround(core[0] * w)) - 1),
              y0 = std::max(0, static_cast<int>(std::lround(core[1] * h)) - 1),
              x1 = std::min(b.width, static_cast<int>(std::lround((core[0] + core[2]) * w)) + 1),
              y1 = std::min(b.height, static_cast<int>(std::lround((core[1] + core[3]) * h)) + 1);
    if (core[2] <= 0 || core[3] <= 0 || x1 <= x0 || y1 <= y0)
        return false;
    auto at = [&](int x, int y) {
        return b.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                                static_cast<std::size_t>(x)) *
                                   4;
    };
    const std::uint8_t* first = at(x0, y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!std::equal(first, first + 4, at(x, y)))
                return false;
    std::copy_n(first, 4, colour.begin());
    return true;
}

bool TextureAtlas::PlainCoreOf(const std::shared_ptr<const Bitmap>& picture,
                               std::array<std::uint8_t, 4>& colour) {
    auto it = entries_.find(picture.get());
    if (it == entries_.end() || it->second.source != picture)
        return false;
    Entry& e = it->second;
    if (e.plainCore < 0)
        e.plainCore = PlainCore(*picture, e.place.core, e.coreColour) ? 1 : 0;
    colour = e.coreColour;
    return e.plainCore == 1;
}

std::vector<TextureAtlas::FanCorner> TextureAtlas::Fan(const std::vector<float>& reach) {
    const std::size_t n = reach.size();
    if (n < 3 || std::all_of(reach.begin(), reach.end(), [](float r) { return r <= 0; }))
        return {};
    const float fine = 2 * kPi / static_cast<float>(n);
    // Neighbouring angles go into one triangle while it stays within a tenth of the area they reach (and a
    // pixel), up to a ninth of a half turn wide; angles that show nothing go into one run however wide.
    const std::size_t widest = std::max<std::size_t>(1, static_cast<std::size_t>(kPi / 9 / fine));
    // From an angle where showing something starts or stops, so that no run is cut at the first angle.
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i)
        if ((reach[i] > 0) != (reach[(i + n - 1) % n] > 0)) {
            start = i;
            break;
        }
    struct Run {
        std::size_t first, count;
        float far;
    };
    auto at = [&](std::size_t i) { return reach[(start + i) % n]; };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < n;) {
        const bool shows = at(i) > 0;
        float far = at(i), reached = at(i) * at(i);
        std::size_t count = 1;
        while (i + count < n && (at(i + count) > 0) == shows) {
            if (shows) {
                const float r = at(i + count), f = std::max(far, r),
                            width = static_cast<float>(count + 1) * fine;
                const float triangle =
                    f * f / (std::cos(width / 2) * std::cos(width / 2)) * std::sin(width) / 2;
                if (count + 1 > widest || triangle > 1.1f * (reached + r * r) * fine / 2 + 1)
                    break;
                far = f;
                reached += r * r;
            }
            ++count;
        }
        runs.push_back({i, count, shows ? far : 0});
        i += count;
    }
    // How far a triangle's corners must lie for it to hold its run's reach.
    auto need = [&](const Run& r) { return r.far / std::cos(static_cast<float>(r.count) * fine / 2); };
    // Beside a much farther neighbour, a run gives its edge angle a thin triangle of its own: the corner they
    // share lies as far as the neighbour needs, and only that thin triangle reaches out to it.
    constexpr float kFarther = 1.25f;
    std::vector<Run> split;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        Run r = runs[k];
        const Run& left = runs[(k + runs.size() - 1) % runs.size()];
        const Run& right = runs[(k + 1) % runs.size()];
        auto farOf = [&](std::size_t first, std::size_t count) {
            float far = 0;
            for (std::size_t i = first; i < first + count; ++i)
                far = std::max(far, at(i));
            return far;
        };
        if (r.count > 1 && r.far > 0 && need(left) > need(r) * kFarther) {
            split.push_back({r.first, 1, at(r.first)});
            r = {r.first + 1, r.count - 1, farOf(r.first + 1, r.count - 1)};
        }
        if (r.count > 1 && r.far > 0 && need(right) > need(r) * kFarther) {
            split.push_back({r.first, r.count - 1, farOf(r.first, r.count - 1)});
            split.push_back({r.first + r.count - 1, 1, at(r.first + r.count - 1)});
        } else {
            split.push_back(r);
        }
    }
    std::vector<FanCorner> corners;
    for (std::size_t k = 0; k < split.size(); ++k) {
        const Run& r = split[k];
        const float far = std::max(need(split[(k + split.size() - 1) % split.size()]), need(r));
        const float a = static_cast<float>((start + r.first) % n) * fine;
        corners.push_back({std::cos(a) * far, std::sin(a) * far, r.far > 0});
    }
    return corners;
}

const std::vector<TextureAtlas::FanCorner>& TextureAtlas::FanOf(
    const std::shared_ptr<const Bitmap>& picture) {
    static const std::vector<FanCorner> kNone;
    auto it = entries_.find(picture.get());
    if (it == entries_.end() || it->second.source != picture)
        return kNone;
    Entry& e = it->second;
    if (!e.fanKnown) {
        // A fan holds every pixel that is not clear: where they are most of the picture, it cannot save a
        // quarter of it, and is not worked out.
        std::size_t shown = 0;
        for (std::size_t i = 3; i < picture->rgba.size(); i += 4)
            shown += picture->rgba[i] > 0;
        if (shown * 4 <= picture->rgba.size() / 4 * 3)
            e.fan = Fan(Reach(*picture));
        e.fanKnown = true;
    }
    return e.fan;
}

bool SkylinePacker::Place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_)
        return false;
    // The box's left edge at the start of each span: it rests on the highest span under its width.
    std::size_t best = skyline_.size();
    int bestTop = height_ + 1, bestY = 0;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int left = skyline_[i].x;
        if (left + w > width_)
            break;
        int rest = 0;
        for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < left + w; ++j)
            rest = std::max(rest, skyline_[j].y);
        if (rest + h <= height_ && rest + h < bestTop) {
            best = i;
            bestTop = rest + h;
            bestY = rest;
        }
    }
    if (best == skyline_.size())
        return false;
    x = skyline_[best].x;
    y = bestY;
    // The box's top becomes the skyline over its width; what it covers of the spans under it goes.
    std::vector<Span> next(skyline_.begin(), skyline_.begin() + static_cast<std::ptrdiff_t>(best));
    next.push_back({x, bestTop, w});
    for (std::size_t j = best; j < skyline_.size(); ++j) {
        const Span& s = skyline_[j];
        const int end = s.x + s.width;
        if (end <= x + w)
            continue;
        const int from = std::max(s.x, x + w);
        next.push_back({from, s.y, end - from});
    }
    // Neighbours at one height merge.
    skyline_.clear();
    for (const Span& s : next)
        if (!skyline_.empty() && skyline_.back().y == s.y)
            skyline_.back().width += s.width;
        else
            skyline_.push_back(s);
    return true;
}

TextureAtlas::~TextureAtlas() {
    if (texture_)
        glDeleteTextures(1, &texture_);
}

int TextureAtlas::AddLayer(bool texts) {
    const int before = layers();
    if (layers_.empty())
        layers_.push_back({.pictures{kSide, kSide - kFirstTextRows},
                           .texts{kSide, kFirstTextRows},
                           .textTop = kSide - kFirstTextRows});
    else if (texts)
        layers_.push_back({.texts{kSide, kSide}});
    else
        layers_.push_back({.pictures{kSide, kSide}});
    const int count = layers();
    GLuint grown = 0;
    glGenTextures(1, &grown);
    glBindTexture(GL_TEXTURE_2D_ARRAY, grown);
    if (HasTextureStorage()) {
        // Storage made once, whole: the driver does not keep a separate copy of each level until first use.
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, kLevels, GL_RGBA8, kSide, kSide, count);
    } else {
        for (int level = 0; level < kLevels; ++level)
            glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, kSide >> level, kSide >> level, count, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (texture_) {
        // Every layer of the old array, every level, copied into the new one where it was.
        GLint readBefore = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
        GLuint from = 0;
        glGenFramebuffers(1, &from);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        for (int layer = 0; layer < before; ++layer)
            for (int level = 0; level < kLevels; ++level) {
                glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture_, level, layer);
                glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, 0, 0, kSide >> level,
                                    kSide >> level);
            }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBefore));
        glDeleteFramebuffers(1, &from);
        glDeleteTextures(1, &texture_);
        ReturnFreedMemory();
    }
    texture_ = grown;
    return count - 1;
}

void TextureAtlas::Upload(Entry& e, bool levels) {
    const Bitmap& b = *e.source;
    const int w = RoundUp4(b.width + 2 * kBorder), h = RoundUp4(b.height + 2 * kBorder);
    Bitmap level = Bordered(b, kBorder, w, h);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int l = 0; l < (levels ? kLevels : 1); ++l) {
        if (l > 0)
            level = HalfSize(level);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, e.x >> l, e.y >> l, e.place.layer, level.width, level.height,
                        1, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    e.mipmapped = levels;
}

TextureAtlas::Place TextureAtlas::PlaceOf(const std::shared_ptr<const Bitmap>& picture, bool minified) {
    auto it = entries_.find(picture.get());
    if (it != entries_.end() && it->second.source != picture)
        it = entries_.end();  // never: the entry holds its source, so the address cannot be reused
    if (it == entries_.end()) {
        Entry e;
        e.source = picture;
        const int w = RoundUp4(picture->width + 2 * kBorder), h = RoundUp4(picture->height + 2 * kBorder);
        int layer = 0;
        while (layer < layers() && !layers_[static_cast<std::size_t>(layer)].pictures.Place(w, h, e.x, e.y))
            ++layer;
        if (layer == layers()) {
            layer = AddLayer(false);
            layers_[static_cast<std::size_t>(layer)].pictures.Place(w, h, e.x, e.y);
        }
        e.place.layer = layer;
        const float side = kSide;
        e.place.uv = {static_cast<float>(e.x + kBorder) / side, static_cast<float>(e.y + kBorder) / side,
                      static_cast<float>(picture->width) / side, static_cast<float>(picture->height) / side};
        e.place.opaque = true;
        for (std::size_t i = 3; i < picture->rgba.size() && e.place.opaque; i += 4)
            e.place.opaque = picture->rgba[i] == 255;
        e.place.core = e.place.opaque ? std::array<float, 4>{0, 0, 1, 1} : OpaqueCore(*picture);
        it = entries_.emplace(picture.get(), std::move(e)).first;
        Upload(it->second, minified);
    } else if (minified && !it->second.mipmapped) {
        Upload(it->second, true);
    }
    return it->second.place;
}

bool TextureAtlas::PlaceText(const Bitmap& text, Place& place) {
    int x = 0, y = 0, layer = 0, textLayers = 0;
    for (; layer < layers(); ++layer) {
        Layer& l = layers_[static_cast<std::size_t>(layer)];
        if (l.texts.height() == kSide)
            ++textLayers;
        if (l.texts.Place(text.width, text.height, x, y))
            break;
    }
    if (layer == layers()) {
        if (textLayers >= kTextLayers || text.width > kSide || text.height > kSide)
            return false;
        layer = AddLayer(true);
        layers_[static_cast<std::size_t>(layer)].texts.Place(text.width, text.height, x, y);
    }
    y += layers_[static_cast<std::size_t>(layer)].textTop;
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, x, y, layer, text.width, text.height, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, text.rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    place.layer = layer;
    const float side = kSide;
    place.uv = {static_cast<float>(x) / side, static_cast<float>(y) / side,
                static_cast<float>(text.width) / side, static_cast<float>(text.height) / side};
    place.opaque = false;
    return true;
}

void TextureAtlas::ClearTexts() {
    for (Layer& l : layers_)
        l.texts.Clear();
}

}  // namespace wp::desktop
