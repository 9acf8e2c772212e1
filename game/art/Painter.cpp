/*
 * Rasterizes shapes into an RGBA byte bitmap that starts fully transparent. Fill, Polygon and
 * Ellipse each hand Cover a bounding box and an inside test; Cover samples the pixels, asks the
 * paint for a colour and blends it over what is there, so later calls lie on top. Line is put
 * together from Polygon and Ellipse. Take moves the bitmap out, so it is the last call on a
 * painter.
 */
#include "game/art/Painter.h"

#include <cmath>

namespace wp {

Painter::Painter(int width, int height) {
    bitmap_.width = width;
    bitmap_.height = height;
    bitmap_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Painter::Paint Painter::Solid(Color c) {
    return [c](float, float) { return c; };
}

Painter::Paint Painter::Stripes(Color a, Color b, float count, bool vertical) {
    // Each pair takes 1 / count of the picture, first a, then b: with count 4, x = 0.2 gives 0.8
    // and so b, x = 0.3 gives 1.2, remainder 0.2, and so a.
    return [=](float x, float y) { return std::fmod((vertical ? x : y) * count, 1.0f) < 0.5f ? a : b; };
}

Painter::Paint Painter::Dots(Color ground, Color dot, float count) {
    return [=](float x, float y) {
        float fx = std::fmod(x * count, 1.0f) - 0.5f, fy = std::fmod(y * count, 1.0f) - 0.5f;
        return fx * fx + fy * fy < 0.06f ? dot : ground;
    };
}

Painter::Paint Painter::Checks(Color a, Color b, float count) {
    return [=](float x, float y) {
        // Cells that share an edge differ by one in this sum, so its parity alternates the
        // colours; the top left cell is even and takes b.
        int i = static_cast<int>(std::floor(x * count)) + static_cast<int>(std::floor(y * count));
        return (i & 1) ? a : b;
    };
}

Painter::Paint Painter::Zigzag(Color ground, Color line, float count) {
    return [=](float x, float y) {
        float fx = std::fmod(x * count, 1.0f), fy = std::fmod(y * count, 1.0f);
        // The line's height in the cell runs from 0.5 at the left edge down to 0.2 in the middle
        // and back to 0.5, so neighbouring cells join without a step.
        float tri = std::fabs(fx - 0.5f) * 0.6f + 0.2f;
        return std::fabs(fy - tri) < 0.09f ? line : ground;
    };
}

void Painter::Cover(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                    const Paint& paint) {
    const float w = static_cast<float>(bitmap_.width), h = static_cast<float>(bitmap_.height);
    // Shapes may reach past the picture; clamping keeps the writes below inside the bitmap.
    int px0 = std::max(0, static_cast<int>(std::floor(x0 * w))),
        px1 = std::min(bitmap_.width - 1, static_cast<int>(std::ceil(x1 * w)));
    int py0 = std::max(0, static_cast<int>(std::floor(y0 * h))),
        py1 = std::min(bitmap_.height - 1, static_cast<int>(std::ceil(y1 * h)));
    static constexpr float kSub[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px) {
            int hits = 0;
            for (const auto& s : kSub)
                if (inside((static_cast<float>(px) + s[0]) / w, (static_cast<float>(py) + s[1]) / h))
                    ++hits;
            if (hits == 0)
                continue;
            // The paint is asked once, at the pixel's centre: a shape's outline is smoothed, the
            // borders within a pattern are not.
            float u = (static_cast<float>(px) + 0.5f) / w, v = (static_cast<float>(py) + 0.5f) / h;
            Color c = paint(u, v);
            // Coverage scales the opacity: a paint of alpha 0.5 that hits 2 of the 4 samples
            // counts as 0.25.
            float a = c.a * static_cast<float>(hits) / 4.0f;
            std::uint8_t* d =
                &bitmap_.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(bitmap_.width) +
                               static_cast<std::size_t>(px)) *
                              4];
            // Stored colours are not multiplied by their alpha, so mix weights both by alpha and
            // divides by the resulting opacity oa. Over an empty pixel this gives the paint's
            // colour unchanged.
            float da = d[3] / 255.0f, oa = a + da * (1 - a);
            auto mix = [&](std::uint8_t& dst, float src) {
                float dv = dst / 255.0f;
                float ov = oa > 0 ? (src * a + dv * da * (1 - a)) / oa : 0;
                dst = static_cast<std::uint8_t>(std::lround(std::clamp(ov, 0.0f, 1.0f) * 255));
            };
            mix(d[0], c.r);
            mix(d[1], c.g);
            mix(d[2], c.b);
            d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
        }
}

void Painter::Fill(const Paint& paint) {
    Cover(
        0, 0, 1, 1, [](float, float) { return true; }, paint);
}

void Painter::Polygon(const std::vector<Point>& pts, const Paint& paint) {
    if (pts.size() < 3)
        return;
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    for (auto p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Cover(
        x0, y0, x1, y1,
        [&pts](float x, float y) {
            bool in = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                // Even-odd rule: each edge crossed to the right of the point toggles the result. A
                // horizontal edge fails the first test, which also keeps the division from meeting
                // zero.
                if ((pts[i].y > y) != (pts[j].y > y) &&
                    x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    in = !in;
            }
            return in;
        },
        paint);
}

void Painter::Ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    Cover(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1;
        },
        paint);
}

void Painter::Line(const std::vector<Point>& pts, float width, const Paint& paint) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Point a = pts[i - 1], b = pts[i];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // A repeated point has no direction, and its zero length would be divided by below.
        if (len <= 0)
            continue;
        float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                paint);
        // A disc at each segment's end rounds the joints and the last end; the first end stays
        // flat. The vertical radius is corrected for the bitmap's shape: at 200 by 100 pixels a
        // width of 0.1 gives 10 pixels both ways.
        Ellipse(b.x, b.y, width / 2,
                width / 2 * static_cast<float>(bitmap_.width) / static_cast<float>(bitmap_.height), paint);
    }
}

std::shared_ptr<const Bitmap> Painter::Take() {
    return std::make_shared<const Bitmap>(std::move(bitmap_));
}

}  // namespace wp
