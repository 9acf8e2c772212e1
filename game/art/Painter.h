// A small software canvas that the art code paints the game's pictures and textures on: shapes filled with
// patterns, smoothed at their edges.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Resources.h"

namespace wp {

class Painter {
public:
    // A colour per point of the picture, in picture units (0..1 across, 0..1 down).
    using Paint = std::function<Color(float x, float y)>;
    struct Point {
        float x, y;  // picture units, y down
    };

    Painter(int width, int height);

    static Paint Solid(Color c);
    // Bands across (horizontal when `vertical` is false) of two colours, `count` pairs over the picture.
    static Paint Stripes(Color a, Color b, float count, bool vertical = false);
    static Paint Dots(Color ground, Color dot, float count);
    static Paint Checks(Color a, Color b, float count);
    static Paint Zigzag(Color ground, Color line, float count);

    void Fill(const Paint& paint);
    void Polygon(const std::vector<Point>& points, const Paint& paint);
    void Ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void Rect(float x, float y, float w, float h, const Paint& paint) {
        Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, paint);
    }
    // A band of `width` picture units along a polyline.
    void Line(const std::vector<Point>& points, float width, const Paint& paint);

    std::shared_ptr<const Bitmap> Take();

private:
    void Cover(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
               const Paint& paint);

    Bitmap bitmap_;
};

}  // namespace wp
