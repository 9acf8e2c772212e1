#include "game/art/GameArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "game/art/ArtCache.h"
#include "game/art/ArtVersion.h"
#include "game/art/MeshBuilder.h"
#include "game/art/Painter.h"
#include "platform/Engine.h"

namespace wp {

namespace {

using P = Painter::Point;
using Paint = Painter::Paint;

constexpr Color Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

constexpr int kPicture = 256;  // pixels a side of a card picture
constexpr int kTexture = 128;  // pixels a side of a garment texture
const Color kWhite = Hex(0xFFFFFF), kOutline = Hex(0x3A3040, 0.9f);

// Mirrors the right half of a symmetric outline (points from the top centre, clockwise) about x = 0.5.
std::vector<P> Symmetric(const std::vector<P>& rightHalf) {
    std::vector<P> out = rightHalf;
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
        if (std::fabs(it->x - 0.5f) > 1e-4f)
            out.push_back({1 - it->x, it->y});
    return out;
}

// One garment: its fabric (pattern) and how its picture is drawn.
struct Garment {
    Paint fabric;
    std::function<void(Painter&, const Paint&)> draw;
};

void Outlined(Painter& p, const std::vector<P>& shape, const Paint& fill) {
    std::vector<P> closed = shape;
    closed.push_back(shape.front());
    p.Line(closed, 0.025f, Painter::Solid(kOutline));
    p.Polygon(shape, fill);
}

std::vector<Garment> Tops() {
    return {
        // T-shirt: short sleeves, round neck.
        {Painter::Stripes(Hex(0xE0454F), kWhite, 6),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.2f},
                                 {0.6f, 0.16f},
                                 {0.72f, 0.2f},
                                 {0.9f, 0.34f},
                                 {0.8f, 0.46f},
                                 {0.7f, 0.4f},
                                 {0.7f, 0.86f},
                                 {0.5f, 0.86f}}),
                      f);
         }},
        // Tank top: no sleeves, deep arm holes, straps.
        {Painter::Dots(Hex(0xF2B632), kWhite, 7),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.3f},
                                 {0.58f, 0.26f},
                                 {0.6f, 0.12f},
                                 {0.68f, 0.12f},
                                 {0.7f, 0.32f},
                                 {0.74f, 0.44f},
                                 {0.72f, 0.88f},
                                 {0.5f, 0.88f}}),
                      f);
         }},
        // Sweater: long sleeves to the wrists, ribbed cuffs and hem.
        {Painter::Zigzag(Hex(0x3E9E5A), Hex(0xCFEBD6), 5),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.18f},
                                 {0.6f, 0.15f},
                                 {0.74f, 0.2f},
                                 {0.86f, 0.4f},
                                 {0.95f, 0.84f},
                                 {0.84f, 0.86f},
                                 {0.75f, 0.5f},
                                 {0.72f, 0.86f},
                                 {0.5f, 0.86f}}),
                      f);
             p.Rect(0.28f, 0.8f, 0.44f, 0.06f, Painter::Solid(Hex(0x2C7444)));
         }},
        // Hoodie: a hood behind the neck, a front pocket, drawstrings.
        {Painter::Solid(Hex(0x8E96A3)),
         [](Painter& p, const Paint& f) {
             p.Ellipse(0.5f, 0.2f, 0.17f, 0.12f, Painter::Solid(Hex(0x6B7380)));
             Outlined(p,
                      Symmetric({{0.5f, 0.22f},
                                 {0.62f, 0.18f},
                                 {0.74f, 0.22f},
                                 {0.88f, 0.42f},
                                 {0.94f, 0.84f},
                                 {0.83f, 0.86f},
                                 {0.75f, 0.52f},
                                 {0.72f, 0.86f},
                                 {0.5f, 0.86f}}),
                      f);
             p.Polygon({{0.36f, 0.62f}, {0.64f, 0.62f}, {0.7f, 0.78f}, {0.3f, 0.78f}},
                       Painter::Solid(Hex(0x6B7380)));
             p.Line({{0.45f, 0.24f}, {0.44f, 0.42f}}, 0.018f, Painter::Solid(kWhite));
             p.Line({{0.55f, 0.24f}, {0.56f, 0.42f}}, 0.018f, Painter::Solid(kWhite));
         }},
        // Shirt: pointed collar and a button placket.
        {Painter::Checks(Hex(0x3F7FD0), Hex(0xA9C8F0), 10),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.2f},
                                 {0.6f, 0.16f},
                                 {0.72f, 0.2f},
                                 {0.88f, 0.38f},
                                 {0.92f, 0.7f},
                                 {0.82f, 0.72f},
                                 {0.74f, 0.48f},
                                 {0.72f, 0.88f},
                                 {0.5f, 0.88f}}),
                      f);
             p.Polygon({{0.4f, 0.15f}, {0.5f, 0.28f}, {0.36f, 0.3f}}, Painter::Solid(kWhite));
             p.Polygon({{0.6f, 0.15f}, {0.5f, 0.28f}, {0.64f, 0.3f}}, Painter::Solid(kWhite));
             for (float y : {0.38f, 0.5f, 0.62f, 0.74f})
                 p.Ellipse(0.5f, y, 0.018f, 0.018f, Painter::Solid(kWhite));
         }},
        // Jacket: open front with lapels over a white shirt, pockets.
        {Painter::Solid(Hex(0x8A5A3C)),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.2f},
                                 {0.62f, 0.15f},
                                 {0.76f, 0.2f},
                                 {0.88f, 0.4f},
                                 {0.93f, 0.84f},
                                 {0.82f, 0.86f},
                                 {0.76f, 0.5f},
                                 {0.75f, 0.9f},
                                 {0.5f, 0.9f}}),
                      f);
             p.Polygon({{0.44f, 0.2f}, {0.56f, 0.2f}, {0.52f, 0.9f}, {0.48f, 0.9f}}, Painter::Solid(kWhite));
             p.Polygon({{0.38f, 0.17f}, {0.48f, 0.5f}, {0.36f, 0.34f}}, Painter::Solid(Hex(0x5E3A24)));
             p.Polygon({{0.62f, 0.17f}, {0.52f, 0.5f}, {0.64f, 0.34f}}, Painter::Solid(Hex(0x5E3A24)));
             p.Rect(0.3f, 0.66f, 0.12f, 0.03f, Painter::Solid(Hex(0x5E3A24)));
             p.Rect(0.58f, 0.66f, 0.12f, 0.03f, Painter::Solid(Hex(0x5E3A24)));
         }},
        // Dress: fitted top with thin straps and a wide flared skirt to the knee.
        {Painter::Dots(Hex(0xEE7FB0), kWhite, 8),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.22f},
                                 {0.58f, 0.2f},
                                 {0.6f, 0.08f},
                                 {0.64f, 0.08f},
                                 {0.66f, 0.24f},
                                 {0.64f, 0.46f},
                                 {0.9f, 0.92f},
                                 {0.5f, 0.94f}}),
                      f);
             p.Rect(0.36f, 0.44f, 0.28f, 0.04f, Painter::Solid(Hex(0xB8457A)));
         }},
    };
}

std::vector<Garment> Bottoms() {
    return {
        // Jeans: long straight legs, waistband, seams.
        {Painter::Stripes(Hex(0x33508A), Hex(0x3B5C9C), 30, true),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.1f}, {0.74f, 0.1f}, {0.78f, 0.94f}, {0.56f, 0.94f}, {0.5f, 0.36f}}),
                      f);
             p.Rect(0.26f, 0.1f, 0.48f, 0.05f, Painter::Solid(Hex(0x24396A)));
             p.Line({{0.5f, 0.15f}, {0.5f, 0.34f}}, 0.012f, Painter::Solid(Hex(0xE3A94B)));
         }},
        // Shorts: short legs above the knee.
        {Painter::Stripes(Hex(0xF08A3C), Hex(0xF7C08F), 8, true),
         [](Painter& p, const Paint& f) {
             Outlined(
                 p, Symmetric({{0.5f, 0.22f}, {0.76f, 0.22f}, {0.84f, 0.66f}, {0.56f, 0.7f}, {0.5f, 0.46f}}),
                 f);
             p.Rect(0.24f, 0.22f, 0.52f, 0.05f, Painter::Solid(Hex(0xB85E1E)));
         }},
        // Skirt: short A-line.
        {Painter::Checks(Hex(0x7D4FB5), Hex(0xBFA3E0), 8),
         [](Painter& p, const Paint& f) {
             Outlined(p, Symmetric({{0.5f, 0.24f}, {0.68f, 0.24f}, {0.88f, 0.72f}, {0.5f, 0.74f}}), f);
             p.Rect(0.32f, 0.24f, 0.36f, 0.05f, Painter::Solid(Hex(0x54307E)));
         }},
        // Long pleated skirt down to the ankles.
        {Painter::Stripes(Hex(0x2A9D99), Hex(0x1E7572), 12, true),
         [](Painter& p, const Paint& f) {
             Outlined(p, Symmetric({{0.5f, 0.1f}, {0.66f, 0.1f}, {0.84f, 0.92f}, {0.5f, 0.94f}}), f);
             p.Rect(0.34f, 0.1f, 0.32f, 0.05f, Painter::Solid(Hex(0x16504E)));
         }},
        // Wide trousers: very wide legs, a belt with a buckle.
        {Painter::Solid(Hex(0xD8C3A0)),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.1f}, {0.7f, 0.1f}, {0.92f, 0.94f}, {0.54f, 0.94f}, {0.5f, 0.42f}}),
                      f);
             p.Rect(0.3f, 0.1f, 0.4f, 0.05f, Painter::Solid(Hex(0x6B4A2E)));
             p.Rect(0.46f, 0.095f, 0.08f, 0.06f, Painter::Solid(Hex(0xE8C65A)));
         }},
        // Leggings: thin tight legs tapering to the ankle.
        {Painter::Dots(Hex(0x2B2D42), Hex(0x8D99AE), 10),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      Symmetric({{0.5f, 0.1f}, {0.66f, 0.1f}, {0.63f, 0.94f}, {0.53f, 0.94f}, {0.5f, 0.34f}}),
                      f);
         }},
        // Cargo shorts: knee length with big side pockets.
        {Painter::Solid(Hex(0x7A8B3A)),
         [](Painter& p, const Paint& f) {
             Outlined(
                 p, Symmetric({{0.5f, 0.16f}, {0.76f, 0.16f}, {0.82f, 0.76f}, {0.56f, 0.78f}, {0.5f, 0.42f}}),
                 f);
             p.Rect(0.18f, 0.46f, 0.14f, 0.16f, Painter::Solid(Hex(0x5A6828)));
             p.Rect(0.68f, 0.46f, 0.14f, 0.16f, Painter::Solid(Hex(0x5A6828)));
         }},
    };
}

std::vector<Garment> Shoes() {
    return {
        // Sneaker: low, thick white sole, laces and a side stripe.
        {Painter::Solid(Hex(0xF4F4F4)),
         [](Painter& p, const Paint& f) {
             Outlined(
                 p,
                 {{0.12f, 0.52f}, {0.44f, 0.48f}, {0.6f, 0.6f}, {0.88f, 0.66f}, {0.9f, 0.76f}, {0.1f, 0.76f}},
                 f);
             p.Rect(0.1f, 0.72f, 0.8f, 0.06f, Painter::Solid(Hex(0xD0D0D0)));
             p.Line({{0.2f, 0.7f}, {0.62f, 0.62f}}, 0.03f, Painter::Solid(Hex(0xE0454F)));
             for (float x : {0.36f, 0.44f, 0.52f})
                 p.Line({{x, 0.52f}, {x + 0.04f, 0.58f}}, 0.015f, Painter::Solid(kOutline));
         }},
        // Ankle boot: a tall shaft, a block heel.
        {Painter::Solid(Hex(0x7B4B2A)),
         [](Painter& p, const Paint& f) {
             Outlined(
                 p,
                 {{0.22f, 0.16f}, {0.5f, 0.16f}, {0.52f, 0.58f}, {0.86f, 0.66f}, {0.88f, 0.8f}, {0.2f, 0.8f}},
                 f);
             p.Rect(0.2f, 0.76f, 0.18f, 0.06f, Painter::Solid(Hex(0x3A2414)));
         }},
        // High heel: pointed toe, thin high heel, arched sole.
        {Painter::Solid(Hex(0xC8102E)),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      {{0.12f, 0.36f},
                       {0.3f, 0.42f},
                       {0.62f, 0.62f},
                       {0.92f, 0.72f},
                       {0.6f, 0.74f},
                       {0.24f, 0.5f},
                       {0.18f, 0.82f},
                       {0.13f, 0.82f}},
                      f);
         }},
        // Sandal: a flat sole with thin straps.
        {Painter::Solid(Hex(0xC99A6B)),
         [](Painter& p, const Paint& f) {
             p.Rect(0.1f, 0.7f, 0.8f, 0.06f, f);
             for (float x : {0.3f, 0.5f, 0.7f})
                 p.Line({{x - 0.08f, 0.7f}, {x, 0.5f}, {x + 0.08f, 0.7f}}, 0.03f,
                        Painter::Solid(Hex(0x8A5A3C)));
         }},
        // Rain boot: tall, knee-high, shiny with a wide top.
        {Painter::Stripes(Hex(0xF6D02F), Hex(0xF9E27A), 3, true),
         [](Painter& p, const Paint& f) {
             Outlined(p,
                      {{0.16f, 0.08f},
                       {0.56f, 0.08f},
                       {0.52f, 0.56f},
                       {0.86f, 0.64f},
                       {0.88f, 0.82f},
                       {0.2f, 0.82f}},
                      f);
             p.Rect(0.16f, 0.08f, 0.4f, 0.06f, Painter::Solid(Hex(0xC9A211)));
         }},
        // Loafer: low and rounded, with a strap over the top and a small heel.
        {Painter::Solid(Hex(0x4A2C1D)),
         [](Painter& p, const Paint& f) {
             Outlined(p, {{0.12f, 0.56f}, {0.5f, 0.56f}, {0.86f, 0.64f}, {0.9f, 0.74f}, {0.12f, 0.74f}}, f);
             p.Rect(0.44f, 0.57f, 0.18f, 0.04f, Painter::Solid(Hex(0xD9B26F)));
         }},
        // Slipper: a fluffy round bulb with a pom-pom.
        {Painter::Dots(Hex(0xF7A8C4), kWhite, 10),
         [](Painter& p, const Paint& f) {
             p.Ellipse(0.5f, 0.64f, 0.38f, 0.16f, f);
             p.Ellipse(0.66f, 0.5f, 0.08f, 0.08f, Painter::Solid(kWhite));
         }},
    };
}

std::shared_ptr<const Bitmap> Picture(const Garment& g) {
    Painter p(kPicture, kPicture);
    g.draw(p, g.fabric);
    return p.Take();
}

std::shared_ptr<const Bitmap> Texture(const Garment& g) {
    Painter p(kTexture, kTexture);
    p.Fill(g.fabric);
    return p.Take();
}

// A deep red heart in a white rim and a dark edge: one of them stands out on any floor.
std::shared_ptr<const Bitmap> HeartPicture() {
    Painter p(128, 128);
    auto heart = [&p](float grow, const Paint& paint) {
        p.Ellipse(0.32f, 0.36f, 0.22f + grow, 0.22f + grow, paint);
        p.Ellipse(0.68f, 0.36f, 0.22f + grow, 0.22f + grow, paint);
        p.Polygon({{0.11f - grow, 0.42f}, {0.89f + grow, 0.42f}, {0.5f, 0.9f + grow * 1.1f}}, paint);
    };
    heart(0.09f, Painter::Solid(kOutline));
    heart(0.05f, Painter::Solid(kWhite));
    Paint red = Painter::Solid(Hex(0xC8243E));
    p.Ellipse(0.32f, 0.36f, 0.22f, 0.22f, red);
    p.Ellipse(0.68f, 0.36f, 0.22f, 0.22f, red);
    p.Polygon({{0.11f, 0.42f}, {0.89f, 0.42f}, {0.5f, 0.9f}}, red);
    p.Ellipse(0.3f, 0.3f, 0.07f, 0.05f, Painter::Solid(Hex(0xFFFFFF, 0.6f)));
    return p.Take();
}

std::shared_ptr<const Bitmap> FingerPicture() {
    Painter p(128, 128);
    Paint skin = Painter::Solid(Hex(0xF4C7A1));
    p.Line({{0.45f, 0.12f}, {0.45f, 0.6f}}, 0.16f, Painter::Solid(kOutline));
    p.Line({{0.45f, 0.12f}, {0.45f, 0.6f}}, 0.12f, skin);
    p.Ellipse(0.55f, 0.7f, 0.25f, 0.2f, Painter::Solid(kOutline));
    p.Ellipse(0.55f, 0.7f, 0.22f, 0.17f, skin);
    p.Ellipse(0.45f, 0.14f, 0.04f, 0.03f, Painter::Solid(Hex(0xFBE3D2)));
    return p.Take();
}

// `rimmed` sets the back in a thin white rim, for the floors its dark edge does not stand out on.
std::shared_ptr<const Bitmap> CardBackPicture(bool rimmed = false) {
    Painter p(128, 176);
    if (rimmed) {
        p.Fill(Painter::Solid(kWhite));
        p.Rect(0.035f, 0.025f, 0.93f, 0.95f, Painter::Solid(GameArt::CardBackEdge()));
    } else {
        p.Fill(Painter::Solid(GameArt::CardBackEdge()));
    }
    p.Rect(0.08f, 0.06f, 0.84f, 0.88f, Painter::Checks(Hex(0x5C4E8A), Hex(0x6A5C9C), 8));
    // A hanger in the middle says "wardrobe".
    Paint gold = Painter::Solid(Hex(0xF2C14E));
    p.Line({{0.5f, 0.36f}, {0.5f, 0.42f}, {0.22f, 0.6f}, {0.78f, 0.6f}, {0.5f, 0.42f}}, 0.04f, gold);
    p.Line({{0.5f, 0.36f}, {0.56f, 0.32f}, {0.52f, 0.27f}, {0.46f, 0.29f}}, 0.04f, gold);
    return p.Take();
}

std::shared_ptr<const Bitmap> Plain(Color c, int size = 16) {
    Painter p(size, size);
    p.Fill(Painter::Solid(c));
    return p.Take();
}

// The three premium floors: wooden planks, marble-like tiles, a flowered carpet.
std::shared_ptr<const Bitmap> PremiumFloor(int which) {
    Painter p(256, 256);
    if (which == 0) {
        p.Fill(Painter::Stripes(Hex(0xB07A4A), Hex(0x9C6A3E), 6, true));
        for (int i = 0; i < 6; ++i)
            p.Line({{static_cast<float>(i) / 6, 0}, {static_cast<float>(i) / 6, 1}}, 0.01f,
                   Painter::Solid(Hex(0x6E4524)));
    } else if (which == 1) {
        p.Fill(Painter::Checks(Hex(0xEDEDED), Hex(0x2F2F3A), 4));
    } else {
        p.Fill(Painter::Solid(Hex(0x9E2B48)));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float x = (static_cast<float>(i) + 0.5f) / 4, y = (static_cast<float>(j) + 0.5f) / 4;
                for (int k = 0; k < 5; ++k) {
                    float a = static_cast<float>(k) * 2 * kPi / 5;
                    p.Ellipse(x + std::cos(a) * 0.05f, y + std::sin(a) * 0.05f, 0.035f, 0.035f,
                              Painter::Solid(Hex(0xF6C6D4)));
                }
                p.Ellipse(x, y, 0.03f, 0.03f, Painter::Solid(Hex(0xF2C14E)));
            }
    }
    return p.Take();
}

// A shop picture of an avatar skin: a face of that skin tone and hair colour.
std::shared_ptr<const Bitmap> SkinPicture(int i) {
    const GameArt::SkinLook look = GameArt::Skin(i);
    Painter p(128, 128);
    const Paint hair = Painter::Solid(look.hair), outline = Painter::Solid(kOutline);
    if (look.premium) {
        // A gold ring behind the head: the premium skins stand out in the list.
        p.Ellipse(0.5f, 0.5f, 0.49f, 0.49f, Painter::Solid(Hex(0xE8A91F)));
        p.Ellipse(0.5f, 0.5f, 0.44f, 0.44f, Painter::Solid(Hex(0xFFF4D0)));
    }
    if (look.hairStyle == 2)
        p.Rect(0.2f, 0.36f, 0.6f, 0.5f, hair);  // long hair falls behind the face
    p.Ellipse(0.5f, 0.4f, 0.34f, 0.3f, hair);
    if (look.hairStyle == 1)
        p.Ellipse(0.5f, 0.12f, 0.13f, 0.1f, hair);  // the bun
    p.Ellipse(0.5f, 0.52f, 0.28f, 0.3f, Painter::Solid(look.tone));
    p.Ellipse(0.4f, 0.5f, 0.03f, 0.04f, outline);
    p.Ellipse(0.6f, 0.5f, 0.03f, 0.04f, outline);
    p.Line({{0.42f, 0.66f}, {0.5f, 0.7f}, {0.58f, 0.66f}}, 0.025f, Painter::Solid(Hex(0xB8455A)));
    switch (look.accessory) {
        case 1:  // glasses
            p.Line({{0.31f, 0.5f},
                    {0.31f, 0.44f},
                    {0.47f, 0.44f},
                    {0.47f, 0.56f},
                    {0.31f, 0.56f},
                    {0.31f, 0.5f}},
                   0.02f, outline);
            p.Line({{0.53f, 0.5f},
                    {0.53f, 0.44f},
                    {0.69f, 0.44f},
                    {0.69f, 0.56f},
                    {0.53f, 0.56f},
                    {0.53f, 0.5f}},
                   0.02f, outline);
            p.Line({{0.47f, 0.48f}, {0.53f, 0.48f}}, 0.02f, outline);
            break;
        case 2:  // a headband across the hair
            p.Line({{0.2f, 0.34f}, {0.5f, 0.24f}, {0.8f, 0.34f}}, 0.05f, Painter::Solid(Hex(0xE84A8A)));
            break;
        case 3:  // earrings
            p.Ellipse(0.22f, 0.62f, 0.035f, 0.035f, Painter::Solid(Hex(0xE8A91F)));
            p.Ellipse(0.78f, 0.62f, 0.035f, 0.035f, Painter::Solid(Hex(0xE8A91F)));
            break;
        case 4:  // freckles
            for (float x : {0.36f, 0.4f, 0.6f, 0.64f})
                p.Ellipse(x, 0.6f, 0.012f, 0.012f, outline);
            break;
        default:
            break;
    }
    if (look.premium)
        p.Polygon({{0.32f, 0.2f},
                   {0.36f, 0.04f},
                   {0.43f, 0.14f},
                   {0.5f, 0.0f},
                   {0.57f, 0.14f},
                   {0.64f, 0.04f},
                   {0.68f, 0.2f}},
                  Painter::Solid(Hex(0xE8A91F)));
    return p.Take();
}

// A rounded button ground in the game's deep pink, with a darker lip; white captions read on it. `rimmed`
// sets it in a thin white rim, for the floors the pink does not stand out on.
std::shared_ptr<const Bitmap> ButtonPicture(bool rimmed = false) {
    Painter p(256, 96);
    auto pill = [&p](float left, float top, float bottom, const Paint& paint) {
        float h = bottom - top, r = h / 2 * 96.0f / 256.0f;
        p.Ellipse(left + r, top + h / 2, r, h / 2, paint);
        p.Ellipse(1 - left - r, top + h / 2, r, h / 2, paint);
        p.Rect(left + r, top, 1 - 2 * (left + r), h, paint);
    };
    // The rim: 5 texels of 96 all round, as wide across as up (the face keeps its height).
    const float rim = rimmed ? 5.0f / 96 : 0, across = rim * 96.0f / 256.0f;
    if (rimmed)
        pill(0, 0, 1, Painter::Solid(kWhite));
    pill(across, 0.06f + rim * 0.5f, 0.98f - rim, Painter::Solid(Hex(0x8E1F52)));
    pill(across, 0.02f + rim, 0.88f - rim * 0.5f, Painter::Solid(GameArt::ButtonFace()));
    return p.Take();
}

// A plain pill of one colour, for labels that must read on any floor; `ringed` adds a white rim, so that a
// dark pill still stands out on a dark floor.
std::shared_ptr<const Bitmap> PillPicture(Color c, bool ringed = false) {
    Painter p(256, 96);
    auto pill = [&p](float inset, const Paint& paint) {
        const float r = 0.5f * 96.0f / 256.0f, dx = inset * 96.0f / 256.0f;
        p.Ellipse(r, 0.5f, r - dx, 0.5f - inset, paint);
        p.Ellipse(1 - r, 0.5f, r - dx, 0.5f - inset, paint);
        p.Rect(r, inset, 1 - 2 * r, 1 - 2 * inset, paint);
    };
    if (ringed)
        pill(0, Painter::Solid(kWhite));
    pill(ringed ? 0.07f : 0, Painter::Solid(c));
    return p.Take();
}

// A card with rounded corners and a soft shadow, the ground of dialogs and result panels.
std::shared_ptr<const Bitmap> PanelPicture(Color c) {
    Painter p(256, 256);
    auto rounded = [&p](float inset, float dy, const Paint& paint) {
        const float r = 0.09f, x0 = inset, y0 = inset + dy, x1 = 1 - inset, y1 = 1 - inset + dy;
        for (auto [cx, cy] : {std::pair{x0 + r, y0 + r}, std::pair{x1 - r, y0 + r}, std::pair{x0 + r, y1 - r},
                              std::pair{x1 - r, y1 - r}})
            p.Ellipse(cx, cy, r, r, paint);
        p.Rect(x0 + r, y0, x1 - x0 - 2 * r, y1 - y0, paint);
        p.Rect(x0, y0 + r, x1 - x0, y1 - y0 - 2 * r, paint);
    };
    rounded(0.02f, 0.012f, Painter::Solid(Hex(0x000000, 0.18f)));
    rounded(0.02f, 0, Painter::Solid(c));
    return p.Take();
}

// A coin: a gold disc with a rim and a raised star.
std::shared_ptr<const Bitmap> CoinPicture() {
    Painter p(96, 96);
    p.Ellipse(0.5f, 0.53f, 0.46f, 0.46f, Painter::Solid(Hex(0xB07A10)));
    p.Ellipse(0.5f, 0.5f, 0.46f, 0.46f, Painter::Solid(Hex(0xF5C542)));
    p.Ellipse(0.5f, 0.5f, 0.34f, 0.34f, Painter::Solid(Hex(0xE8A91F)));
    std::vector<P> star;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + static_cast<float>(i) * kPi / 5, r = i % 2 ? 0.1f : 0.23f;
        star.push_back({0.5f + std::cos(a) * r, 0.5f + std::sin(a) * r});
    }
    p.Polygon(star, Painter::Solid(Hex(0xFFE48A)));
    return p.Take();
}

// Soft rays around a glow, drawn behind a dialog that gives something away.
std::shared_ptr<const Bitmap> ShinePicture() {
    Painter p(256, 256);
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * kPi / 6, w = 0.09f;
        p.Polygon({{0.5f, 0.5f},
                   {0.5f + std::cos(a - w) * 0.5f, 0.5f + std::sin(a - w) * 0.5f},
                   {0.5f + std::cos(a + w) * 0.5f, 0.5f + std::sin(a + w) * 0.5f}},
                  Painter::Solid(Hex(0xFFF2B0, 0.35f)));
    }
    p.Ellipse(0.5f, 0.5f, 0.22f, 0.22f, Painter::Solid(Hex(0xFFF6CC, 0.5f)));
    return p.Take();
}

// The mark of the equipped item: a green frame with a tick in its corner, clear in the middle.
std::shared_ptr<const Bitmap> SelectedPicture() {
    // The shop item's size in layout units, so that the frame and the tick keep their proportions.
    constexpr float kW = 160, kH = 172, kBand = 7;
    Painter p(static_cast<int>(kW), static_cast<int>(kH));
    const Paint green = Painter::Solid(Hex(0x3FB56B));
    const float bx = kBand / kW, by = kBand / kH;
    p.Rect(0, 0, 1, by, green);
    p.Rect(0, 1 - by, 1, by, green);
    p.Rect(0, 0, bx, 1, green);
    p.Rect(1 - bx, 0, bx, 1, green);
    const float r = 0.14f, cx = 0.83f, cy = r * kW / kH + 0.03f;
    p.Ellipse(cx, cy, r, r * kW / kH, green);
    p.Line({{cx - 0.07f, cy}, {cx - 0.015f, cy + 0.05f}, {cx + 0.07f, cy - 0.05f}}, 0.03f,
           Painter::Solid(kWhite));
    return p.Take();
}

// A price tag: a pill with a coin on its left, for the white price caption.
std::shared_ptr<const Bitmap> PricePicture(unsigned ground, unsigned edge) {
    Painter p(256, 96);
    const float r = 0.5f * 96.0f / 256.0f;
    for (auto [dy, c] : {std::pair{0.05f, edge}, std::pair{0.0f, ground}}) {
        p.Ellipse(r, 0.47f + dy, r, 0.45f, Painter::Solid(Hex(c)));
        p.Ellipse(1 - r, 0.47f + dy, r, 0.45f, Painter::Solid(Hex(c)));
        p.Rect(r, 0.02f + dy, 1 - 2 * r, 0.9f, Painter::Solid(Hex(c)));
    }
    p.Ellipse(0.17f, 0.47f, 0.1f, 0.3f, Painter::Solid(Hex(0xF5C542)));
    p.Ellipse(0.17f, 0.47f, 0.065f, 0.2f, Painter::Solid(Hex(0xE8A91F)));
    return p.Take();
}

// Round icons of the HUD: a deep disc with a white symbol, ringed in white so that it stands out on dark
// floors as the disc does on light ones.
std::shared_ptr<const Bitmap> Icon(unsigned ground,
                                   const std::function<void(Painter&, const Paint&)>& symbol) {
    Painter p(128, 128);
    p.Ellipse(0.5f, 0.52f, 0.47f, 0.47f, Painter::Solid(Hex(0x000000, 0.15f)));
    p.Ellipse(0.5f, 0.5f, 0.47f, 0.47f, Painter::Solid(kWhite));
    p.Ellipse(0.5f, 0.5f, 0.42f, 0.42f, Painter::Solid(Hex(ground)));
    symbol(p, Painter::Solid(kWhite));
    return p.Take();
}

}  // namespace

Color GameArt::ButtonFace() {
    return Hex(0xC2306F);
}

Color GameArt::CardBackEdge() {
    return Hex(0x4B3F72);
}

GameArt::SkinLook GameArt::Skin(int id) {
    static constexpr unsigned kTones[] = {0xF4D0B0, 0xE8B48C, 0xC68B5E, 0x8D5A3B, 0x5C3A26};
    static constexpr unsigned kHair[] = {0x2B1B12, 0xE3B65A, 0xB5452B};
    const int i = id < 0 ? 0 : id;
    // Style by the remainder of three and accessory by the quotient: fifteen different pairings.
    return {Hex(kTones[i % 5]), Hex(kHair[i % 3]), i % 3, (i / 3) % 5, i >= 13};
}

namespace {

void RegisterPanels(Resources& r) {
    r.RegisterImage("Button", ButtonPicture());
    r.RegisterImage("ButtonRimmed", ButtonPicture(true));
    // Opaque; the widgets that show them set their own see-through colour.
    r.RegisterImage("LabelGround", PillPicture(Hex(0x3B2A4A), true));
    r.RegisterImage("Toggle", PillPicture(Hex(0x7D4FB5)));
    r.RegisterImage("ToggleKnob", PillPicture(kWhite));
    r.RegisterImage("Panel", PanelPicture(Hex(0xFFFBF7)));
    r.RegisterImage("Dialog", PanelPicture(Hex(0xFFFBF7)));
    // White so that the shop's locked and unlocked colours tint it.
    r.RegisterImage("ItemBase", PanelPicture(kWhite));
    r.RegisterImage("Selected", SelectedPicture());
    r.RegisterImage("PriceNormal", PricePicture(0x1E7A44, 0x145C32));
    r.RegisterImage("PricePremium", PricePicture(0x8F5B00, 0x6B4400));
    r.RegisterImage("Coin", CoinPicture());
    r.RegisterImage("Shine", ShinePicture());
}

void RegisterIcons(Resources& r) {
    // Back: an arrow to the left.
    r.RegisterImage("BackIcon", Icon(0x2A6FBF, [](Painter& p, const Paint& w) {
                        p.Polygon({{0.26f, 0.5f}, {0.5f, 0.28f}, {0.5f, 0.72f}}, w);
                        p.Rect(0.46f, 0.42f, 0.28f, 0.16f, w);
                    }));
    // Daily bonus: a present with a bow.
    r.RegisterImage("DailyBonusIcon", Icon(0xC22A66, [](Painter& p, const Paint& w) {
                        p.Rect(0.28f, 0.42f, 0.44f, 0.32f, w);
                        p.Rect(0.25f, 0.33f, 0.5f, 0.1f, w);
                        p.Rect(0.47f, 0.33f, 0.06f, 0.41f, Painter::Solid(Hex(0xC22A66)));
                        p.Ellipse(0.42f, 0.28f, 0.08f, 0.05f, w);
                        p.Ellipse(0.58f, 0.28f, 0.08f, 0.05f, w);
                    }));
    r.RegisterImage("Badge", Icon(0xC8243E, [](Painter& p, const Paint& w) {
                        p.Rect(0.44f, 0.22f, 0.12f, 0.38f, w);
                        p.Ellipse(0.5f, 0.74f, 0.07f, 0.07f, w);
                    }));
    // Settings: a gear with eight teeth round a hole.
    r.RegisterImage("GearIcon", Icon(0x4A4E69, [](Painter& p, const Paint& w) {
                        std::vector<P> teeth;
                        for (int i = 0; i < 32; ++i) {
                            const float a = static_cast<float>(i) * 6.2831853f / 32;
                            const float radius = (i / 2) % 2 == 0 ? 0.3f : 0.22f;
                            teeth.push_back({0.5f + std::cos(a) * radius, 0.5f + std::sin(a) * radius});
                        }
                        p.Polygon(teeth, w);
                        p.Ellipse(0.5f, 0.5f, 0.09f, 0.09f, Painter::Solid(Hex(0x4A4E69)));
                    }));
    // Refresh: an open ring with an arrow head.
    r.RegisterImage("RefreshIcon", Icon(0x2A6FBF, [](Painter& p, const Paint& w) {
                        std::vector<P> arc;
                        for (int i = 0; i <= 12; ++i) {
                            float a = 0.6f + static_cast<float>(i) * 0.42f;
                            arc.push_back({0.5f + std::cos(a) * 0.24f, 0.5f + std::sin(a) * 0.24f});
                        }
                        p.Line(arc, 0.08f, w);
                        p.Polygon({{0.6f, 0.16f}, {0.8f, 0.3f}, {0.58f, 0.4f}}, w);
                    }));
    // Shop: a shirt.
    r.RegisterImage("ShopIcon", Icon(0xA8440A, [](Painter& p, const Paint& w) {
                        p.Polygon(Symmetric({{0.5f, 0.28f},
                                             {0.58f, 0.25f},
                                             {0.66f, 0.28f},
                                             {0.8f, 0.4f},
                                             {0.72f, 0.5f},
                                             {0.65f, 0.45f},
                                             {0.65f, 0.76f},
                                             {0.5f, 0.76f}}),
                                  w);
                    }));
    // Hint: an eye, to see the cards again.
    r.RegisterImage("HintIcon", Icon(0x7D4FB5, [](Painter& p, const Paint& w) {
                        p.Ellipse(0.5f, 0.5f, 0.3f, 0.17f, w);
                        p.Ellipse(0.5f, 0.5f, 0.1f, 0.1f, Painter::Solid(Hex(0x7D4FB5)));
                    }));
    // The mark of a button that plays a video: a dark screen with a white play sign, ringed in white so that
    // it reads on any button colour.
    {
        Painter p(64, 48);
        p.Rect(0.0f, 0.0f, 1.0f, 1.0f, Painter::Solid(kWhite));
        p.Rect(0.08f, 0.1f, 0.84f, 0.8f, Painter::Solid(Hex(0x2B2238)));
        p.Polygon({{0.38f, 0.28f}, {0.68f, 0.5f}, {0.38f, 0.72f}}, Painter::Solid(kWhite));
        r.RegisterImage("VideoMark", p.Take());
    }
    // Skip: two chevrons forward.
    r.RegisterImage("SkipIcon", Icon(0x2A7A40, [](Painter& p, const Paint& w) {
                        p.Polygon({{0.26f, 0.28f}, {0.5f, 0.5f}, {0.26f, 0.72f}}, w);
                        p.Polygon({{0.5f, 0.28f}, {0.74f, 0.5f}, {0.5f, 0.72f}}, w);
                    }));
}

// Meshes. The figure, in its own frame: feet at y = 0, facing +Z (the scene turns it to face the cameras).
constexpr float kLegTop = 0.62f, kHip = 0.7f, kShoulder = 1.14f, kArmX = 0.29f, kLegX = 0.11f;
// How far an arm ends below the shoulder, where a sleeve ends: the sleeve's end is then the nearer face
// (the skin never speckles through it), and the step is far below a pixel.
constexpr float kUnder = 0.004f;

// The figure's skin in three pieces: the head and neck; the torso, arms and hands, which the avatar's top
// carries (in the mesh of its cloth, which then leaves out what it covers); the legs, which its bottoms
// carry.
void Head(MeshBuilder& m) {
    m.Ball({0, 1.33f, 0}, {0.17f, 0.19f, 0.17f});
    m.Prism({0, 1.12f, 0}, 0.08f, {0.06f, 0.06f}, {0.06f, 0.06f}, 6);
}

void UpperBody(MeshBuilder& m) {
    m.Box({0, (kLegTop + kShoulder) / 2, 0}, {0.38f, kShoulder - kLegTop, 0.22f});
    for (float s : {-1.0f, 1.0f}) {
        m.Prism({s * kArmX, 0.66f, 0}, kShoulder - kUnder - 0.66f, {0.05f, 0.05f}, {0.06f, 0.06f}, 6);
        m.Ball({s * kArmX, 0.64f, 0}, {0.055f, 0.06f, 0.055f}, 3, 6);
    }
}

void Legs(MeshBuilder& m) {
    for (float s : {-1.0f, 1.0f})
        m.Prism({s * kLegX, 0.04f, 0}, kLegTop - 0.04f, {0.065f, 0.065f}, {0.085f, 0.085f}, 6);
}

// The friend's, in one piece.
void Body(MeshBuilder& m) {
    Head(m);
    UpperBody(m);
    Legs(m);
}

void Hair(MeshBuilder& m, int style = 0) {
    m.Ball({0, 1.38f, -0.02f}, {0.18f, 0.17f, 0.18f}, 4, 8);
    if (style == 1)
        m.Ball({0, 1.56f, -0.05f}, {0.08f, 0.07f, 0.08f}, 3, 8);  // the bun
    if (style == 2)
        m.Box({0, 1.24f, -0.1f}, {0.32f, 0.3f, 0.12f});  // long hair down the back
}

std::shared_ptr<const Mesh> TopMesh(int k) {
    MeshBuilder m(GameArt::GarmentMesh("Tops", k));
    UpperBody(m);
    m.EndPart();
    m.Box({0, (0.6f + kShoulder + 0.02f) / 2, 0}, {0.44f, kShoulder + 0.02f - 0.6f, 0.27f});
    // Sleeves: short (T-shirt, shirt), none (tank top), long (sweater, hoodie, jacket); the dress flares out.
    float sleeve = (k == 3 || k == 4 || k == 6) ? 0.5f : (k == 2 || k == 7) ? 0 : 0.16f;
    if (k == 5)
        sleeve = 0.3f;
    if (sleeve > 0)
        for (float s : {-1.0f, 1.0f})
            m.Prism({s * kArmX, kShoulder - sleeve, 0}, sleeve, {0.068f, 0.068f}, {0.075f, 0.075f}, 6);
    if (k == 4)
        m.Ball({0, 1.2f, -0.14f}, {0.17f, 0.12f, 0.08f}, 3, 6);  // the hood
    if (k == 7)
        m.Prism({0, 0.3f, 0}, 0.32f, {0.32f, 0.26f}, {0.22f, 0.15f}, 10);  // the dress's skirt
    return m.Build();
}

std::shared_ptr<const Mesh> BottomMesh(int k) {
    MeshBuilder m(GameArt::GarmentMesh("Bottoms", k));
    Legs(m);
    m.EndPart();
    m.Box({0, (0.56f + kHip) / 2, 0}, {0.42f, kHip - 0.56f, 0.25f});
    // Leg length from the hip down: full (jeans, wide trousers, leggings), above the knee (shorts), knee.
    float length = k == 1 || k == 5 || k == 6 ? 0.52f : k == 2 ? 0.22f : k == 7 ? 0.32f : 0.14f;
    float width = k == 5 ? 0.12f : k == 6 ? 0.075f : 0.095f;
    if (k == 3 || k == 4) {
        float skirt = k == 3 ? 0.26f : 0.5f;
        m.Prism({0, 0.6f - skirt, 0}, skirt, {k == 3 ? 0.3f : 0.28f, 0.22f}, {0.22f, 0.14f}, 10);
    } else {
        for (float s : {-1.0f, 1.0f})
            m.Prism({s * kLegX, 0.6f - length, 0}, length, {width, width}, {0.095f, 0.095f}, 6);
    }
    return m.Build();
}

std::shared_ptr<const Mesh> ShoeMesh(int k) {
    MeshBuilder m(GameArt::GarmentMesh("Shoes", k));
    m.EndPart();
    // Shaft height: ankle boots and rain boots rise up the leg; heels stand on a heel.
    float shaft = k == 2 ? 0.22f : k == 5 ? 0.36f : 0.0f;
    for (float s : {-1.0f, 1.0f}) {
        float lift = k == 3 ? 0.06f : 0;
        m.Box({s * kLegX, 0.035f + lift, 0.05f}, {0.13f, k == 4 ? 0.02f : 0.07f, 0.26f});
        if (k == 3)
            m.Box({s * kLegX, 0.03f, -0.06f}, {0.04f, 0.06f, 0.04f});
        if (shaft > 0)
            m.Prism({s * kLegX, 0.05f, 0}, shaft, {0.08f, 0.08f}, {0.095f, 0.095f}, 6);
        if (k == 7)
            m.Ball({s * kLegX, 0.08f, 0.1f}, {0.05f, 0.05f, 0.05f}, 3, 6);
    }
    return m.Build();
}

}  // namespace

void GameArt::PaintPictures(Resources& r) {
    // Parts that share nothing, painted each into a Resources of its own, so that they can be painted at
    // once.
    auto garments = [](const char* kind, std::vector<Garment> (*list)()) {
        return [kind, list](Resources& into) {
            const std::vector<Garment> all = list();
            for (std::size_t i = 0; i < all.size(); ++i) {
                std::string n = std::to_string(i + 1);
                into.RegisterImage(std::string(kind) + "Sprite" + n, Picture(all[i]));
                into.RegisterImage(std::string(kind) + "Texture" + n, Texture(all[i]));
            }
        };
    };
    const std::vector<std::function<void(Resources&)>> parts = {
        garments("Tops", Tops),
        garments("Bottoms", Bottoms),
        garments("Shoes", Shoes),
        [](Resources& into) {
            into.RegisterImage("Heart", HeartPicture());
            into.RegisterImage("Finger", FingerPicture());
            into.RegisterImage("CardBack", CardBackPicture());
            into.RegisterImage("CardBackRimmed", CardBackPicture(true));
            static constexpr unsigned kFloors[] = {0xF2E6D9, 0xDDEEDD, 0xDDE6F5, 0xF5DDE6,
                                                   0xF5F0D0, 0xE6DDF5, 0xD9D9D9};
            for (int i = 0; i < 10; ++i) {
                auto picture = i < 7 ? Plain(Hex(kFloors[i]), 64) : PremiumFloor(i - 7);
                into.RegisterImage("BackgroundSprite" + std::to_string(i), picture);
                if (i >= 7)
                    into.RegisterImage("BackgroundTexture" + std::to_string(i), picture);
            }
        },
        [](Resources& into) {
            for (int i = 0; i < 15; ++i)
                into.RegisterImage("SkinSprite" + std::to_string(i), SkinPicture(i));
        },
        RegisterPanels,
        RegisterIcons,
    };
    std::vector<Resources> painted(parts.size(), Resources(std::filesystem::path()));
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < parts.size(); ++i)
        jobs.push_back([&parts, &painted, i] { parts[i](painted[i]); });
    if (Runner())
        Runner()(jobs);
    else
        for (const auto& job : jobs)
            job();
    for (const Resources& part : painted)
        for (const auto& [name, picture] : part.images())
            r.RegisterImage(name, picture);
}

void GameArt::BuildMeshes(Resources& r) {
    // The floor: a unit square in the XZ plane, facing up; the scene scales it.
    r.RegisterMesh(kGround, MeshBuilder(kGround).Box({0, -0.005f, 0}, {1, 0.01f, 1}).Build());

    r.RegisterMesh(kCardBody, MeshBuilder(kCardBody).Box({}, {0.9f, 0.06f, 1.25f}).Build());
    r.RegisterMesh(kCardBack, MeshBuilder(kCardBack).Quad({}, {0.9f, 1.25f}).Build());
    r.RegisterMesh(kCardShadow, MeshBuilder(kCardShadow).Quad({}, {0.94f, 1.29f}).Build());
    // The avatar's own mesh is its head and hair: a top and bottoms are always worn, and carry the rest.
    MeshBuilder body(kAvatarBody);
    Head(body);
    body.EndPart();
    Hair(body);
    r.RegisterMesh(kAvatarBody, body.Build());
    for (int style = 1; style <= 2; ++style) {
        MeshBuilder other(AvatarBodyMesh(style));
        Head(other);
        other.EndPart();
        Hair(other, style);
        r.RegisterMesh(AvatarBodyMesh(style), other.Build());
    }
    // The premium skins' crown on the head, and the glasses of the skins that wear them.
    r.RegisterMesh(
        kCrown,
        MeshBuilder(kCrown).Prism({0, 1.52f, -0.02f}, 0.1f, {0.11f, 0.11f}, {0.14f, 0.14f}, 8).Build());
    r.RegisterMesh(kGlasses, MeshBuilder(kGlasses).Box({0, 1.36f, 0.17f}, {0.26f, 0.05f, 0.02f}).Build());
    for (int k = 0; k <= 7; ++k) {
        r.RegisterMesh(GarmentMesh("Tops", k), TopMesh(k));
        r.RegisterMesh(GarmentMesh("Bottoms", k), BottomMesh(k));
        r.RegisterMesh(GarmentMesh("Shoes", k), ShoeMesh(k));
    }
    // The friend: skin, then a dress and hair, then shoes.
    MeshBuilder fr(kFriend);
    Body(fr);
    fr.EndPart();
    fr.Box({0, 0.88f, 0}, {0.44f, 0.56f, 0.27f})
        .Prism({0, 0.3f, 0}, 0.32f, {0.3f, 0.24f}, {0.22f, 0.15f}, 10);
    Hair(fr);
    fr.Ball({0, 1.36f, -0.18f}, {0.1f, 0.1f, 0.1f}, 3, 6);
    fr.EndPart();
    for (float s : {-1.0f, 1.0f})
        fr.Box({s * kLegX, 0.035f, 0.05f}, {0.13f, 0.07f, 0.26f});
    r.RegisterMesh(kFriend, fr.Build());
    // The door turns on its hinge at the object's origin; the leaf reaches to -X. Frame, then leaf, then
    // knob.
    MeshBuilder door(kDoor);
    door.Box({-0.45f, 1.92f, 0.04f}, {1.0f, 0.08f, 0.1f}).Box({0.02f, 0.96f, 0.04f}, {0.06f, 1.96f, 0.1f});
    door.Box({-0.92f, 0.96f, 0.04f}, {0.06f, 1.96f, 0.1f});
    door.EndPart();
    door.Box({-0.45f, 0.94f, 0}, {0.86f, 1.86f, 0.05f});
    door.EndPart();
    door.Ball({-0.78f, 0.9f, -0.04f}, {0.04f, 0.04f, 0.04f}, 3, 6);
    r.RegisterMesh(kDoor, door.Build());
}

void GameArt::SetCacheFolder(std::filesystem::path folder) {
    CacheFolder() = std::move(folder);
}

bool GameArt::InCache() {
    const std::filesystem::path folder = CacheFolder();
    return !folder.empty() && ArtCache::Holds(folder / ArtCache::kFileName, WP_ART_VERSION);
}

std::filesystem::path& GameArt::CacheFolder() {
    static std::filesystem::path folder;
    return folder;
}

void GameArt::SetRunner(RunAll run) {
    Runner() = std::move(run);
}

GameArt::RunAll& GameArt::Runner() {
    static RunAll run;
    return run;
}

// Painted once per process, or read from the cache folder when it holds this art version's pictures; every
// engine of the process then shares the same pictures and meshes. What went wrong with the cache waits in
// `notes` for the first engine's log, since this may run on any thread.
const GameArt::PaintedArt& GameArt::Painted() {
    static const PaintedArt art = [] {
        PaintedArt p;
        p.art = std::make_unique<Resources>(std::filesystem::path());
        Resources& r = *p.art;
        const std::filesystem::path folder = CacheFolder();
        const std::filesystem::path file = folder.empty() ? folder : folder / ArtCache::kFileName;
        bool read = false;
        if (!file.empty()) {
            std::error_code ec;
            const bool there = std::filesystem::exists(file, ec);
            std::optional<std::string> problem =
                there ? ArtCache::Read(file, WP_ART_VERSION, r, Runner()) : std::nullopt;
            read = there && !problem;
            if (problem)
                p.notes.push_back(*problem + "; painting the art again");
        }
        if (!read) {
            PaintPictures(r);
            p.cacheFile = file;  // written by KeepInCache, so that the first frame does not wait for it
        }
        BuildMeshes(r);
        return p;
    }();
    return art;
}

void GameArt::Prepare() {
    Painted();
}

std::optional<std::string> GameArt::KeepInCache() {
    const PaintedArt& painted = Painted();
    if (painted.cacheFile.empty())
        return std::nullopt;
    if (std::optional<std::string> problem = ArtCache::Write(painted.cacheFile, WP_ART_VERSION, *painted.art))
        return "Art is not cached: " + *problem;
    return std::nullopt;
}

void GameArt::Register(Engine& engine) {
    const PaintedArt& painted = Painted();
    static std::once_flag told;
    std::call_once(told, [&] {
        for (const std::string& note : painted.notes)
            engine.log.Info(note);
    });
    for (const auto& [name, picture] : painted.art->images())
        engine.resources.RegisterImage(name, picture);
    for (const auto& [name, mesh] : painted.art->meshes())
        engine.resources.RegisterMesh(name, mesh);
}

// The figures face +Z in their own frame, so +X turns them to their left and a positive X turn bows them.
std::vector<Animator::Pose> GameArt::AvatarPoses() {
    using P = Animator::Pose;
    return {
        // A slow sway from foot to foot.
        P{"Idle", "", {0, 0.015f, 0}, {0, 0, 2.5f}, 0.4f, -1, 1, 0.45f},
        // A hop and a twirl to show the new piece.
        P{"PutOn", "", {0, 0.22f, 0}, {}, 0.16f, 0.08f},
        P{"PutOn", "", {}, {0, 360, 0}, 0.45f, 0},
        // Head down, shoulders shaking.
        P{"Cry", "", {0, -0.04f, 0}, {16, 0, 0}, 0.2f, 1.2f},
        P{"Cry", "", {}, {0, 0, 5}, 0.2f, 1.2f, 1, 6},
        // Turns to the door and steps towards it.
        P{"GoOut", "", {-0.25f, 0, 0}, {0, -70, 0}, 0.5f},
        // Leans into the friend's arms.
        P{"Hug", "", {-0.18f, 0, 0}, {6, -35, -8}, 0.35f},
        // Turns away and runs on the spot.
        P{"RunAway", "", {}, {0, 110, 0}, 0.3f},
        P{"RunAway", "", {0, 0.12f, 0}, {10, 0, 0}, 0.2f, -1, 1, 4},
        // Three ways of losing: a slump, a sit-down, a head shake.
        P{"Fail0", "", {0, -0.06f, 0}, {24, 0, 0}, 0.4f},
        P{"Fail1", "", {0, -0.34f, 0}, {-8, 0, 0}, 0.35f},
        P{"Fail2", "", {}, {0, 28, 0}, 0.25f, -1, 1, 1.6f},
    };
}

std::vector<Animator::Pose> GameArt::FriendPoses() {
    using P = Animator::Pose;
    return {
        P{"Idle", "", {0, 0.012f, 0}, {0, 0, -2}, 0.4f, -1, 1, 0.4f},
        P{"Hug", "", {0.18f, 0, 0}, {6, 35, 8}, 0.35f},
        // Turns round to go in.
        P{"GoIn", "", {0, 0, -0.15f}, {0, 180, 0}, 0.45f},
        // Stamps and shakes a fist's worth of the whole figure.
        P{"Angry", "", {0, 0.07f, 0}, {0, 0, 7}, 0.15f, -1, 1, 5},
    };
}

namespace {

// A colour of `bitmap` at picture units (u, v), blended between its four nearest pixels; clear outside.
Color Sample(const Bitmap& bitmap, float u, float v) {
    if (u < 0 || v < 0 || u >= 1 || v >= 1)
        return Color::Clear();
    const float fx = u * static_cast<float>(bitmap.width) - 0.5f,
                fy = v * static_cast<float>(bitmap.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    float c[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int x = std::clamp(x0 + dx, 0, bitmap.width - 1),
                      y = std::clamp(y0 + dy, 0, bitmap.height - 1);
            const float weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const std::uint8_t* px =
                &bitmap.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                              static_cast<std::size_t>(x)) *
                             4];
            for (int k = 0; k < 4; ++k)
                c[k] += weight * static_cast<float>(px[k]) / 255.0f;
        }
    return {c[0], c[1], c[2], c[3]};
}

Color Over(Color top, Color ground) {
    const float a = top.a + ground.a * (1 - top.a);
    if (a <= 0)
        return Color::Clear();
    auto mix = [&](float t, float g) { return (t * top.a + g * ground.a * (1 - top.a)) / a; };
    return {mix(top.r, ground.r), mix(top.g, ground.g), mix(top.b, ground.b), a};
}

// A card of the icon: `face` painted over the card's own picture units, the card centred at (cx, cy),
// `w` by `h` picture units, turned by `turn` radians.
void IconCard(Painter& p, float cx, float cy, float w, float h, float turn, const Paint& face) {
    const float c = std::cos(turn), s = std::sin(turn);
    auto corner = [&](float u, float v, float dx = 0, float dy = 0) {
        const float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
        return P{cx + x * c - y * s + dx, cy + x * s + y * c + dy};
    };
    auto local = [=](float x, float y) {
        const float rx = x - cx, ry = y - cy;
        return P{(rx * c + ry * s) / w + 0.5f, (-rx * s + ry * c) / h + 0.5f};
    };
    const float shadow = 0.02f;
    p.Polygon({corner(0, 0, shadow, shadow), corner(1, 0, shadow, shadow), corner(1, 1, shadow, shadow),
               corner(0, 1, shadow, shadow)},
              Painter::Solid(Hex(0x3A1F33, 0.28f)));
    p.Polygon({corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)}, [=](float x, float y) {
        const P q = local(x, y);
        return face(q.x, q.y);
    });
}

std::shared_ptr<const Bitmap> PaintAppIcon(int size, bool maskable) {
    Painter p(size, size);
    // The tile: a rounded square shading from light to deeper pink; the whole square where the launcher
    // cuts the shape itself.
    const Paint tile = [](float, float y) {
        const Color a = Hex(0xFFD3E4), b = Hex(0xF08DB8);
        return Color{a.r + (b.r - a.r) * y, a.g + (b.g - a.g) * y, a.b + (b.b - a.b) * y, 1};
    };
    if (maskable) {
        p.Rect(0, 0, 1, 1, tile);
    } else {
        const float r = 0.2f, in = 0.03f;
        for (auto [x, y] : {std::pair{in + r, in + r}, std::pair{1 - in - r, in + r},
                            std::pair{in + r, 1 - in - r}, std::pair{1 - in - r, 1 - in - r}})
            p.Ellipse(x, y, r, r, tile);
        p.Rect(in + r, in, 1 - 2 * (in + r), 1 - 2 * in, tile);
        p.Rect(in, in + r, 1 - 2 * in, 1 - 2 * (in + r), tile);
    }
    // The cards and their shadows reach 0.47 of the side from the middle; a launcher's mask keeps at least
    // the circle of 0.4.
    const float k = maskable ? 0.8f : 1.0f;
    auto at = [k](float v) { return 0.5f + (v - 0.5f) * k; };

    // Behind: a card face down, with the hanger of the game's card backs.
    const std::shared_ptr<const Bitmap> back = CardBackPicture();
    IconCard(p, at(0.37f), at(0.53f), 0.42f * k, 0.58f * k, -0.26f,
             [back](float u, float v) { return Sample(*back, u, v); });

    // In front: a card face up, showing the striped T-shirt on the card's cream ground.
    const std::shared_ptr<const Bitmap> shirt = Picture(Tops().front());
    IconCard(p, at(0.62f), at(0.49f), 0.42f * k, 0.58f * k, 0.14f, [shirt](float u, float v) {
        const Color cream = Hex(0xFFF6EA), edge = Hex(0xE0454F);
        if (u < 0.06f || u > 0.94f || v < 0.045f || v > 0.955f)
            return edge;
        // The garment sits in a square in the middle of the card.
        const float side = 0.58f / 0.42f;
        return Over(Sample(*shirt, (u - 0.04f) / 0.92f, (v - 0.5f) * side / 0.92f + 0.5f), cream);
    });
    return p.Take();
}

}  // namespace

std::shared_ptr<const Bitmap> GameArt::AppIcon(int size) {
    return PaintAppIcon(size, false);
}

std::shared_ptr<const Bitmap> GameArt::MaskableAppIcon(int size) {
    return PaintAppIcon(size, true);
}

}  // namespace wp
