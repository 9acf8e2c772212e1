// The game's pictures and label texts packed into the layers of one array texture, so that quads showing
// different pictures and texts go out in one draw with one texture. Each picture gets a border of its own
// edge pixels, and its two smaller mipmap levels once it is drawn smaller than its pixels; each text lies in
// a room for texts, drawn at its own size.
//
// Back-end rule of this file: it owns the array texture and nothing else. The first layer holds pictures at
// its top and texts at its foot (one layer's memory for what the first screen shows); further layers, each of
// pictures or of texts, are added one at a time as they need room (what the array holds is copied into the
// larger one on the GPU, so no copy of a picture or a text is kept for it); a picture stays in it for the
// run, texts until their layers are full and the caller starts them again.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Resources.h"

namespace wp::desktop {

// Boxes packed into a page by its skyline: each box goes where its top edge lands lowest (leftmost of
// equals), resting on the boxes below it, so that boxes of many heights fill the page without a row per
// height.
class SkylinePacker {
public:
    SkylinePacker(int width, int height) : width_(width), height_(height), skyline_{{0, 0, width}} {}
    // The top-left corner of a free `w` × `h` box, or false when the page has no room.
    bool Place(int w, int h, int& x, int& y);
    void Clear() { skyline_ = {{0, 0, width_}}; }
    int height() const { return height_; }

private:
    // A stretch of the skyline: from `x`, `width` pixels whose lowest free row is `y`.
    struct Span {
        int x, y, width;
    };
    int width_, height_;
    std::vector<Span> skyline_;  // left to right, covering the page's width
};

class TextureAtlas {
public:
    static constexpr int kSide = 1024;          // pixels a side of a layer
    static constexpr int kLevels = 3;           // mipmap levels: full, half and quarter size
    static constexpr int kBorder = 4;           // edge pixels repeated around each picture (a level-2 pixel)
    static constexpr int kLargest = 256;        // pictures larger than this a side are not packed
    static constexpr int kTextLayers = 2;       // whole layers texts may take before they start again
    static constexpr int kFirstTextRows = 256;  // rows at the foot of the first layer kept for texts

    // Where a picture or text lies: its layer and its rectangle in texture coordinates (x, y, width,
    // height); `opaque` when every pixel of it is; `core`, a rectangle of it (x, y, width, height as parts of
    // its size; width 0: none) that reads opaque however it is drawn, its smaller levels and filtering
    // included.
    struct Place {
        int layer = 0;
        std::array<float, 4> uv{0, 0, 1, 1};
        bool opaque = false;
        std::array<float, 4> core{0, 0, 0, 0};
    };

    // The `core` of `b` (see Place): a centred rectangle of opaque pixels, kept `kBorder` + 1 pixels in from
    // any pixel that is not.
    static std::array<float, 4> OpaqueCore(const Bitmap& b);
    // Equal angles around a picture's middle that Reach looks along.
    static constexpr int kReachSectors = 720;
    // For each of kReachSectors equal angles around the middle of `b` (the first from +x towards +y, in its
    // pixels, y down), how far from the middle a read at full size can meet a pixel that is not wholly
    // clear, bilinear filtering included; farther out along that angle, a read gives clear alone. 0: the
    // angle shows nothing.
    static std::vector<float> Reach(const Bitmap& b);
    // A fan of a few triangles about a picture's middle that holds everything within `reach` (Reach's):
    // corners in order around the middle, in pixels from it; each with the next and the middle makes a
    // triangle, drawn where `filled`. Neighbours share their corner, so that the fan has no gap nor overlap.
    struct FanCorner {
        float x, y;
        bool filled;
    };
    static std::vector<FanCorner> Fan(const std::vector<float>& reach);
    // Fan(Reach) of `picture` (placed), worked out once; empty when it shows nothing, or when its pixels that
    // are not clear are more than three quarters of it (a fan could not save a quarter).
    const std::vector<FanCorner>& FanOf(const std::shared_ptr<const Bitmap>& picture);
    // Whether every pixel a full-size read inside `core` (as OpaqueCore gives it) can mix has one colour, and
    // that colour.
    static bool PlainCore(const Bitmap& b, const std::array<float, 4>& core,
                          std::array<std::uint8_t, 4>& colour);
    // PlainCore of `picture` (placed) and its core, worked out once.
    bool PlainCoreOf(const std::shared_ptr<const Bitmap>& picture, std::array<std::uint8_t, 4>& colour);

    TextureAtlas() = default;
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The next mipmap level of `b`: half the size (at least a pixel), each pixel the mean of the two by two
    // below it.
    static Bitmap HalfSize(const Bitmap& b);

    static bool Fits(const Bitmap& b) { return b.width <= kLargest && b.height <= kLargest; }
    // The place of `picture` (which Fits), packing it on first use; with `minified`, its smaller levels are
    // there too.
    Place PlaceOf(const std::shared_ptr<const Bitmap>& picture, bool minified);
    // Copies `text` (at most kSide a side, its own clear frame included) into a layer of texts; false when
    // those layers are full.
    bool PlaceText(const Bitmap& text, Place& place);
    // Forgets every text: their layers take new ones from the top.
    void ClearTexts();
    // The GL name of the array texture (0 until the first picture or text); it changes when a layer is added.
    unsigned texture() const { return texture_; }
    // Layers the array has.
    int layers() const { return static_cast<int>(layers_.size()); }

private:
    struct Entry {
        std::shared_ptr<const Bitmap> source;
        Place place;
        int x = 0, y = 0;  // the bordered box's corner in its layer, pixels
        bool mipmapped = false;
        std::vector<FanCorner> fan;
        bool fanKnown = false;
        int plainCore = -1;  // PlainCore: -1 until asked for
        std::array<std::uint8_t, 4> coreColour{};
    };
    // A layer's room for pictures (from its top) and for texts (from row `textTop`). The first layer has
    // both, so that the first screen's pictures and texts take one layer's memory; a later one has one
    // kind.
    struct Layer {
        SkylinePacker pictures{0, 0};
        SkylinePacker texts{0, 0};
        int textTop = 0;
    };
    // A new layer of pictures or of texts (the first one of both); its index.
    int AddLayer(bool texts);
    void Upload(Entry& e, bool levels);

    unsigned texture_ = 0;
    std::vector<Layer> layers_;
    std::map<const Bitmap*, Entry> entries_;
};

}  // namespace wp::desktop
