#include "platform/desktop/InterfacePass.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/GlResources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp::desktop {

Vector2 InterfacePass::Turn::Back(Vector2 p) const {
    const float det = m[0] * m[3] - m[1] * m[2];
    if (std::abs(det) < 1e-6f)
        return p;
    const float x = p.x - origin.x, y = p.y - origin.y;
    return {(m[3] * x - m[1] * y) / det, (m[0] * y - m[2] * x) / det};
}

InterfacePass::Turn InterfacePass::Turn::After(const Turn& outer, const Turn& inner) {
    if (!inner.turned)
        return outer;
    if (!outer.turned)
        return inner;
    const float* o = outer.m;
    const float* i = inner.m;
    Turn t;
    t.m[0] = o[0] * i[0] + o[1] * i[2];
    t.m[1] = o[0] * i[1] + o[1] * i[3];
    t.m[2] = o[2] * i[0] + o[3] * i[2];
    t.m[3] = o[2] * i[1] + o[3] * i[3];
    t.origin = outer(inner.origin);
    t.turned = true;
    return t;
}

InterfacePass::Turn InterfacePass::Turn::Of(const RectTransform& rt, const Rect& r) {
    const Quaternion q = rt.transform().localRotation();
    Turn t;
    if (q.x == 0 && q.y == 0 && q.z == 0)
        return t;
    // The widget's right and up seen straight on, on a screen whose y runs down.
    const Vector3 right = q * Vector3{1, 0, 0}, up = q * Vector3{0, 1, 0};
    t.m[0] = right.x;
    t.m[1] = -up.x;
    t.m[2] = -right.y;
    t.m[3] = up.y;
    const Vector2 pivot{r.x + rt.pivot.x * r.width, r.y + (1 - rt.pivot.y) * r.height};
    t.origin = {pivot.x - (t.m[0] * pivot.x + t.m[1] * pivot.y),
                pivot.y - (t.m[2] * pivot.x + t.m[3] * pivot.y)};
    t.turned = true;
    return t;
}

const Image* InterfacePass::FindVeil(Engine& engine, int width, int height, float& showing) {
    engine_ = &engine;
    width_ = width;
    height_ = height;
    veil_ = nullptr;
    showing_ = 1;
    covers_.clear();
    seq_ = 0;
    for (Canvas* canvas : GlRenderer::CanvasesInDrawOrder(engine))
        FindVeilIn(canvas->sceneObject(), Turn{});
    coversFound_ = true;
    showing = showing_;
    return veil_;
}

std::vector<Rect> InterfacePass::Covered() const {
    std::vector<Rect> out;
    for (const Cover& c : covers_)
        out.push_back(c.rect);
    return out;
}

// The same walk as DrawWidgets: a widget's image is drawn where its object and every one above it are active.
// A turned widget is neither a veil nor a cover: what it hides is not its rectangle.
void InterfacePass::FindVeilIn(SceneObject& o, const Turn& parent) {
    if (!o.activeSelf())
        return;
    Turn turn = parent;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        ++seq_;
        auto* image = o.GetComponent<Image>();
        const Rect r = rt->ScreenRect();
        turn = Turn::After(parent, Turn::Of(*rt, r));
        if (turn.turned)
            image = nullptr;
        const Color c = image ? image->color : Color{};
        if (image && image->enabled && image->sprite.empty() && c.r <= 0 && c.g <= 0 && c.b <= 0 && c.a > 0 &&
            c.a < 1 && r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<float>(width_) &&
            r.y + r.height >= static_cast<float>(height_)) {
            veil_ = image;
            showing_ = 1 - c.a;
        }
        // Only what is worth a few more corners.
        const float screen = static_cast<float>(width_) * static_cast<float>(height_);
        if (image && image->enabled && c.a >= 1 && r.width * r.height * 64 >= screen) {
            // As DrawWidgets draws it: a picture that is not there leaves the plain colour.
            const GlResources::Image picture =
                gl_->PictureFor(engine_->resources, image->sprite, {r.width, r.height});
            const std::array<float, 4> core =
                picture || !image->sprite.empty() ? picture.core : std::array<float, 4>{0, 0, 1, 1};
            const Rect cover{r.x + core[0] * r.width, r.y + core[1] * r.height, core[2] * r.width,
                             core[3] * r.height};
            if (cover.width * cover.height * 64 >= screen)
                covers_.push_back({seq_, cover});
        }
    }
    for (const auto& ch : o.children())
        FindVeilIn(*ch, turn);
}

void InterfacePass::Draw(Engine& engine, int width, int height, const Image* veil) {
    engine_ = &engine;
    width_ = width;
    height_ = height;
    veil_ = veil;
    if (!coversFound_)
        covers_.clear();
    seq_ = 0;
    gl_->SetView(Matrix4x4{}, {0, 0, -1});
    for (Canvas* canvas : GlRenderer::CanvasesInDrawOrder(engine))
        DrawWidgets(canvas->sceneObject(), canvas->scaleFactor(), Turn{});
    gl_->Flush();
    coversFound_ = false;
}

void InterfacePass::DrawBoxes(const std::vector<ServiceOverlay::Box>& boxes, int width, int height) {
    if (boxes.empty())
        return;
    width_ = width;
    height_ = height;
    turn_ = Turn{};
    gl_->SetView(Matrix4x4{}, {0, 0, -1});
    for (const ServiceOverlay::Box& b : boxes) {
        DrawRect(b.rect, b.color, {});
        if (!b.text.empty() && b.textPx > 0)
            DrawText(b.text, b.textPx, true, b.rect, Align::Center, b.textColor);
    }
    gl_->Flush();
}

// A screen rectangle (pixels, y down) as the unit quad carried to clip space. What covers much of the screen
// is drawn the cheapest way that shows the same: an opaque plain colour over all of it as a fill, other
// opaque quads without blending.
void InterfacePass::DrawRect(const Rect& r, Color c, const GlResources::Image& image) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0)
        return;
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const bool opaque = c.a >= 1 && (!image || image.opaque);
    if (opaque && !image && !turn_.turned && r.x <= 0 && r.y <= 0 && r.x + r.width >= w &&
        r.y + r.height >= h) {
        gl_->Fill(c);
        return;
    }
    const bool large = std::min(r.x + r.width, w) - std::max(r.x, 0.0f) >= w / 4 &&
                       std::min(r.y + r.height, h) - std::max(r.y, 0.0f) >= h / 4;
    const bool unblended = opaque && (large || !gl_->blending());
    AddRect(r, c, image, unblended ? GlResources::kFlatOpaque : GlResources::kFlat, large);
}

void InterfacePass::AddRect(const Rect& r, Color c, const GlResources::Image& image,
                            const GlBatch::State& state, bool large) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The unit quad's (u, v), v up, lies at the screen point (cx + u·width, cy − v·height) before the turn.
    const float* t = turn_.m;
    const Vector2 middle = turn_({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Matrix4x4 m;
    m.at(0, 0) = 2 * t[0] * r.width / w;
    m.at(0, 1) = -2 * t[1] * r.height / w;
    m.at(1, 0) = -2 * t[2] * r.width / h;
    m.at(1, 1) = 2 * t[3] * r.height / h;
    m.at(0, 3) = 2 * middle.x / w - 1;
    m.at(1, 3) = 1 - 2 * middle.y / h;
    gl_->AddQuad(state, m, c, image, large);
}

namespace {

// The parts of `r` outside `hole` (which lies inside it): up to four rectangles, given to `part`.
template <typename Part>
void Around(const Rect& r, const Rect& hole, Part&& part) {
    const float right = r.x + r.width, bottom = r.y + r.height, holeRight = hole.x + hole.width,
                holeBottom = hole.y + hole.height;
    part(Rect{r.x, r.y, r.width, hole.y - r.y});
    part(Rect{r.x, holeBottom, r.width, bottom - holeBottom});
    part(Rect{r.x, hole.y, hole.x - r.x, hole.height});
    part(Rect{holeRight, hole.y, right - holeRight, hole.height});
}

// `a` ∩ `b`; width or height ≤ 0 when they do not meet.
Rect Meet(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.x + a.width, b.x + b.width) - x0,
            std::min(a.y + a.height, b.y + b.height) - y0};
}

// The part of the convex polygon `poly` (screen points) inside `box`. A cut is worked out from the edge's
// two ends in one order whichever way round the edge runs, so that two polygons sharing an edge are cut at
// the very same points and meet without a gap or an overlap.
std::vector<Vector2> Clipped(std::vector<Vector2> poly, const Rect& box) {
    const float edges[4] = {box.x, box.x + box.width, box.y, box.y + box.height};
    std::vector<Vector2> out;
    for (int e = 0; e < 4 && !poly.empty(); ++e) {
        const bool onX = e < 2, keepBelow = e % 2 == 1;
        const float at = edges[e];
        auto inside = [&](Vector2 p) {
            const float v = onX ? p.x : p.y;
            return keepBelow ? v <= at : v >= at;
        };
        auto cut = [&](Vector2 a, Vector2 b) {
            if (b.x < a.x || (b.x == a.x && b.y < a.y))
                std::swap(a, b);
            if (onX)
                return Vector2{at, a.y + (at - a.x) / (b.x - a.x) * (b.y - a.y)};
            return Vector2{a.x + (at - a.y) / (b.y - a.y) * (b.x - a.x), at};
        };
        out.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vector2 prev = poly[(i + poly.size() - 1) % poly.size()], cur = poly[i];
            const bool in = inside(cur), wasIn = inside(prev);
            if (in != wasIn)
                out.push_back(cut(prev, cur));
            if (in)
                out.push_back(cur);
        }
        std::swap(poly, out);
    }
    return poly;
}

}  // namespace

void InterfacePass::DrawImage(const Rect& r, Color c, const std::string& sprite, int seq) {
    const GlResources::Image image = gl_->PictureFor(engine_->resources, sprite, {r.width, r.height});
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const bool large = std::min(r.x + r.width, w) - std::max(r.x, 0.0f) >= w / 4 &&
                       std::min(r.y + r.height, h) - std::max(r.y, 0.0f) >= h / 4;
    const bool opaque = c.a >= 1 && (!image || image.opaque);
    if (!large || opaque || c.a <= 0 || r.width <= 0 || r.height <= 0) {
        DrawRect(r, c, image);
        return;
    }
    const float area = r.width * r.height;
    // Where it is drawn: its rectangle, or the box around its turned corners.
    const bool turned = turn_.turned;
    Rect bound = r;
    if (turned) {
        const Vector2 corners[4] = {turn_({r.x, r.y}), turn_({r.x + r.width, r.y}),
                                    turn_({r.x + r.width, r.y + r.height}), turn_({r.x, r.y + r.height})};
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const Vector2& q : corners) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
        bound = {x0, y0, x1 - x0, y1 - y0};
    }
    // The largest part of a later opaque picture over it: not drawn.
    Rect hole{};
    for (const Cover& cover : covers_) {
        const Rect m = Meet(bound, cover.rect);
        if (cover.seq > seq && m.width > 0 && m.height > 0 && m.width * m.height > hole.width * hole.height)
            hole = m;
    }
    const bool holed = hole.width * hole.height * 16 >= area;
    // The fan of triangles about the picture's middle that holds every pixel it shows (corners shared by
    // neighbours), when it saves a quarter of the picture; as polygons on screen.
    std::vector<std::vector<Vector2>> fan;
    const std::vector<TextureAtlas::FanCorner>* outline =
        image.source == GlResources::Image::Source::Atlas && !image.minified
            ? gl_->FanOf(engine_->resources, sprite)
            : nullptr;
    if (outline) {
        const float sx = r.width / static_cast<float>(image.width),
                    sy = r.height / static_cast<float>(image.height);
        const Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
        auto corner = [&](std::size_t k) {
            const TextureAtlas::FanCorner& c = (*outline)[k % outline->size()];
            return Vector2{middle.x + c.x * sx, middle.y + c.y * sy};
        };
        float fanArea = 0;
        for (std::size_t k = 0; k < outline->size(); ++k) {
            if (!(*outline)[k].filled)
                continue;
            const Vector2 a = corner(k), b = corner(k + 1);
            fan.push_back({middle, a, b});
            fanArea +=
                std::abs((a.x - middle.x) * (b.y - middle.y) - (a.y - middle.y) * (b.x - middle.x)) / 2;
        }
        if (fanArea * 4 > area * 3)
            fan.clear();
    }
    // The fan lies in the picture's own space and turns with it, kept inside the picture's own square (a
    // corner may reach a little past it, which only the upright picture's parts would cut off).
    if (turned) {
        for (std::vector<Vector2>& triangle : fan) {
            triangle = Clipped(std::move(triangle), r);
            for (Vector2& q : triangle)
                q = turn_(q);
        }
        // Without a fan, cut around a hole: its whole quad.
        if (fan.empty() && holed)
            fan.push_back({turn_({r.x, r.y}), turn_({r.x + r.width, r.y}),
                           turn_({r.x + r.width, r.y + r.height}), turn_({r.x, r.y + r.height})});
    }
    // What shows around a hole or a fill, as up to four parts that read the picture where the whole would.
    auto part = [&](const Rect& p) {
        if (p.width <= 0 || p.height <= 0)
            return;
        if (fan.empty()) {
            GlResources::Image piece = image;
            if (image)
                piece.uv = {image.uv[0] + image.uv[2] * (p.x - r.x) / r.width,
                            image.uv[1] + image.uv[3] * (p.y - r.y) / r.height,
                            image.uv[2] * p.width / r.width, image.uv[3] * p.height / r.height};
            AddRect(p, c, piece, GlResources::kFlat, large);
            return;
        }
        std::vector<Vector2> corners, uv;
        for (const std::vector<Vector2>& piece : fan) {
            corners = Clipped(piece, p);
            uv.clear();
            for (Vector2& q : corners) {
                const Vector2 at = turn_.Back(q);
                uv.push_back({(at.x - r.x) / r.width, (at.y - r.y) / r.height});
                q = {2 * q.x / w - 1, 1 - 2 * q.y / h};
            }
            gl_->AddPolygon(GlResources::kFlat, corners.data(), uv.data(), static_cast<int>(corners.size()),
                            c, image, large);
        }
    };
    const int before = gl_->quadsDrawn;
    // A core of one colour, in whole pixels, as a fill of that colour (no texture read, nothing to blend);
    // the rest of the picture around it. A hole inside the core needs no care: the fill costs as little.
    Color plain;
    if (fan.empty() && !turned && c.a >= 1 && image.source == GlResources::Image::Source::Atlas &&
        !image.minified && gl_->PlainCoreOf(engine_->resources, sprite, plain) && plain.a >= 1) {
        const int x0 = std::max(0, static_cast<int>(std::ceil(r.x + image.core[0] * r.width))),
                  y0 = std::max(0, static_cast<int>(std::ceil(r.y + image.core[1] * r.height))),
                  x1 = std::min(
                      width_, static_cast<int>(std::floor(r.x + (image.core[0] + image.core[2]) * r.width))),
                  y1 = std::min(height_, static_cast<int>(
                                             std::floor(r.y + (image.core[1] + image.core[3]) * r.height)));
        const bool inside = !holed || (hole.x >= static_cast<float>(x0) && hole.y >= static_cast<float>(y0) &&
                                       hole.x + hole.width <= static_cast<float>(x1) &&
                                       hole.y + hole.height <= static_cast<float>(y1));
        if (inside && x1 > x0 && y1 > y0 && static_cast<float>((x1 - x0) * (y1 - y0)) * 4 >= area) {
            gl_->FillBox(x0, y0, x1 - x0, y1 - y0, height_, {c.r * plain.r, c.g * plain.g, c.b * plain.b, 1});
            Around(r,
                   Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                        static_cast<float>(y1 - y0)},
                   part);
            gl_->quadsDrawn = before + 1;  // still the one picture
            return;
        }
    }
    if (!holed && fan.empty()) {
        DrawRect(r, c, image);
        return;
    }
    if (holed)
        Around(bound, hole, part);
    else
        part(bound);
    gl_->quadsDrawn = before + 1;  // still the one picture
}

int InterfacePass::DrawText(const std::string& text, int px, bool bold, const Rect& box, Align align,
                            Color color, bool paragraph, int* drawnPx) {
    GlResources::Image t;
    if (paragraph) {
        t = gl_->TextFor(text, px, bold, std::max(1, static_cast<int>(box.width)), align);
    } else {
        // One line, never broken: a text too wide for its box is drawn smaller until it fits.
        t = gl_->TextFor(text, px, bold, 0);
        for (int tries = 0; t && tries < 4 && static_cast<float>(t.width) > box.width && px > 6; ++tries) {
            px = std::max(6,
                          static_cast<int>(static_cast<float>(px) * box.width / static_cast<float>(t.width)));
            t = gl_->TextFor(text, px, bold, 0);
        }
    }
    if (drawnPx)
        *drawnPx = t ? px : 0;
    if (!t)
        return 0;
    const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    float x = box.x;
    if (align == Align::Center)
        x = box.x + (box.width - tw) / 2;
    if (align == Align::Right)
        x = box.x + box.width - tw;
    DrawRect({std::round(x), std::round(box.y + (box.height - th) / 2), tw, th}, color, t);
    // The font's line advance is a little more than its size.
    return paragraph ? std::max(1, static_cast<int>(std::lround(th / (static_cast<float>(px) * 1.17f)))) : 1;
}

void InterfacePass::DrawWidgets(SceneObject& o, float scale, const Turn& parent) {
    if (!o.activeSelf())
        return;
    Turn turn = parent;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        const int seq = ++seq_;
        Rect r = rt->ScreenRect();
        turn = Turn::After(parent, Turn::Of(*rt, r));
        turn_ = turn;
        auto* button = o.GetComponent<Button>();
        auto* toggle = o.GetComponent<Toggle>();
        auto* image = o.GetComponent<Image>();
        // A button dims while disabled and darkens for a moment after a press.
        float shade = 1;
        if (button && button->enabled) {
            if (!button->interactable)
                shade = 0.55f;
            else if (button->lastPressTime >= 0 && engine_->clock.time - button->lastPressTime < 0.15)
                shade = 0.8f;
        }
        if (image && image == veil_) {
            // Everything under it came out darkened already; from here on, colours are as they are.
            gl_->SetShowing(1);
        } else if (image && image->enabled) {
            Color c = image->color;
            c = {c.r * shade, c.g * shade, c.b * shade, c.a};
            DrawImage(r, c, image->sprite, seq);
        } else if (button && button->enabled) {
            DrawRect(r, {0.98f * shade, 0.98f * shade, 0.98f * shade, 1}, {});
        }
        // A toggle with a picture of its own shows its state through it; a bare one gets a check box.
        if (toggle && toggle->enabled && !(image && image->enabled && !image->sprite.empty())) {
            float side = std::min(r.width, r.height) * 0.5f;
            Rect box{r.x + r.width - side * 1.3f, r.y + (r.height - side) / 2, side, side};
            float dim = toggle->interactable ? 1.0f : 0.55f;
            DrawRect(box, {0.3f * dim, 0.3f * dim, 0.3f * dim, 1}, {});
            Rect inner{box.x + side * 0.12f, box.y + side * 0.12f, side * 0.76f, side * 0.76f};
            DrawRect(inner, toggle->isOn() ? Color{0.36f, 0.78f, 0.4f, 1} : Color{1, 1, 1, 1}, {});
        }
        if (auto* label = o.GetComponent<Text>(); label && label->enabled && !label->text.empty()) {
            int px = static_cast<int>(std::lround(label->fontSize * scale * o.transform().localScale().y));
            Align align = label->alignment == Text::Alignment::Center  ? Align::Center
                          : label->alignment == Text::Alignment::Right ? Align::Right
                                                                       : Align::Left;
            label->renderedLines = DrawText(label->text, px, label->bold, r, align, label->color,
                                            label->paragraph, &label->renderedSize);
        }
    }
    for (const auto& ch : o.children())
        DrawWidgets(*ch, scale, turn);
}

}  // namespace wp::desktop
