// wardrobe-pairs-icons: draws the web app's icons from the game's own art (a card back with a garment on
// it), as PNG files in the folder given; run under node when the site is built.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/art/GameArt.h"
#include "platform/Engine.h"
#include "platform/desktop/PngWriter.h"

namespace {

using namespace wp;

// Lays `picture` over `canvas`, scaled to fit a box of `size` pixels centred on (cx, cy), sampled
// bilinearly and blended by its alpha.
void Over(Bitmap& canvas, const Bitmap& picture, float cx, float cy, float size) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const float scale = size / static_cast<float>(std::max(picture.width, picture.height));
    const float w = static_cast<float>(picture.width) * scale, h = static_cast<float>(picture.height) * scale;
    const int x0 = static_cast<int>(cx - w / 2), y0 = static_cast<int>(cy - h / 2);
    for (int y = std::max(0, y0); y < std::min(canvas.height, y0 + static_cast<int>(h)); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x0 + static_cast<int>(w)); ++x) {
            const float u = std::clamp((static_cast<float>(x - x0) + 0.5f) / scale - 0.5f, 0.0f,
                                       static_cast<float>(picture.width - 1));
            const float v = std::clamp((static_cast<float>(y - y0) + 0.5f) / scale - 0.5f, 0.0f,
                                       static_cast<float>(picture.height - 1));
            const int u0 = static_cast<int>(u), v0 = static_cast<int>(v);
            const int u1 = std::min(u0 + 1, picture.width - 1), v1 = std::min(v0 + 1, picture.height - 1);
            const float fu = u - static_cast<float>(u0), fv = v - static_cast<float>(v0);
            float px[4];
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int pu, int pv) {
                    return static_cast<float>(
                        picture.rgba[(static_cast<std::size_t>(pv) * picture.width + pu) * 4 + c]);
                };
                px[c] = (at(u0, v0) * (1 - fu) + at(u1, v0) * fu) * (1 - fv) +
                        (at(u0, v1) * (1 - fu) + at(u1, v1) * fu) * fv;
            }
            const float a = px[3] / 255.0f;
            std::uint8_t* out = &canvas.rgba[(static_cast<std::size_t>(y) * canvas.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(px[c] * a + out[c] * (1 - a)));
            out[3] = 255;
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wardrobe-pairs-icons FOLDER\n");
        return 2;
    }
    Engine engine(AppData("."), Resources("."));
    GameArt::Register(engine);
    const auto back = engine.resources.FindImage("CardBack");
    const auto garment = engine.resources.FindImage("TopsSprite1");
    if (!back || !garment) {
        std::fprintf(stderr, "wardrobe-pairs-icons: the art has no CardBack or TopsSprite1 picture\n");
        return 1;
    }
    for (int size : {192, 512}) {
        // Full bleed on the page's colour, the art inside the middle 60%, so that a round mask keeps it all.
        Bitmap icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
        for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
            icon.rgba[i] = 0x2b;
            icon.rgba[i + 1] = 0x25;
            icon.rgba[i + 2] = 0x40;
            icon.rgba[i + 3] = 255;
        }
        const float s = static_cast<float>(size);
        Over(icon, *back, s / 2, s / 2, s * 0.62f);
        Over(icon, *garment, s / 2, s / 2, s * 0.36f);
        std::string error;
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!desktop::PngWriter::Write(path, icon, error)) {
            std::fprintf(stderr, "wardrobe-pairs-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
