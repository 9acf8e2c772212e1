/*
 * Draws in two stages: a recursive walk gathers cameras, meshes, sprites and playing bursts into
 * flat lists with their world placement, then the cameras run through those lists in depth order.
 * The walk happens once per Draw, so the cameras share its result and filter it by layer. Within a
 * camera, opaque mesh parts are submitted at once, see-through parts and sprites wait as closures
 * until they are sorted, and bursts come last. The engine pointer must be set before the walk,
 * because posing reads its clock.
 */
#include "platform/desktop/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ComponentType.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlResources.h"

namespace wp::desktop {

namespace {

// Index counts per material: parts past the end of the index list are cut to it; what no part covers takes
// the last material.
std::vector<std::uint32_t> PartsOf(const Mesh& mesh) {
    // With 10 indices, counts {4, 4} give {4, 6}, counts {8, 5} give {8, 2}, and no counts give
    // {10}. The result has at least one part, and its parts add up to the index count.
    std::vector<std::uint32_t> parts;
    std::uint32_t total = static_cast<std::uint32_t>(mesh.indices.size()), sum = 0;
    for (std::uint32_t c : mesh.subMeshCounts) {
        // The cut keeps sum from passing total, so the unsigned subtraction cannot wrap round.
        std::uint32_t n = std::min(c, total - sum);
        parts.push_back(n);
        sum += n;
    }
    if (parts.empty())
        parts.push_back(total);
    else if (sum < total)
        parts.back() += total - sum;
    return parts;
}

// Mixes the bits so that neighbouring seeds, such as s and s + 1, give unrelated values. It
// depends on the seed alone, which is what makes a burst repeatable.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(std::uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly, and divides by 2 to the 24th, so the result runs
    // from 0 up to but not including 1.
    return static_cast<float>(Hash(seed) & 0xFFFFFF) / 16777216.0f;
}

// Screen pixels between the images of `a` and `b` under `mvp`; 0 when either lies behind the eye.
float PixelsBetween(const Matrix4x4& mvp, Vector3 a, Vector3 b, const Screen& screen) {
    auto pixel = [&](Vector3 p, Vector2& out) {
        Vector3 c = mvp.MultiplyPoint3x4(p);
        // The fourth row of the matrix gives the perspective divisor, which the 3x4 product leaves
        // out.
        float w = mvp.at(3, 0) * p.x + mvp.at(3, 1) * p.y + mvp.at(3, 2) * p.z + mvp.at(3, 3);
        // Dividing by a zero or negative w would blow the point up or mirror it across the screen.
        if (w <= 1e-6f)
            return false;
        // Half the screen size turns the -1 to 1 range into pixels. The offset to the screen's
        // centre is left out because it cancels in the difference: x of -0.25 and 0.25 on an 800
        // pixel wide screen become -100 and 100, 200 pixels apart.
        out = {c.x / w * 0.5f * static_cast<float>(screen.width),
               c.y / w * 0.5f * static_cast<float>(screen.height)};
        return true;
    };
    Vector2 pa, pb;
    if (!pixel(a, pa) || !pixel(b, pb))
        return 0;
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

}  // namespace

void ScenePass::Draw(Engine& engine) {
    engine_ = &engine;
    meshItems_.clear();
    spriteItems_.clear();
    effectItems_.clear();
    cameras_.clear();
    Matrix4x4 identity;
    if (engine.activeScene())
        for (const auto& root : engine.activeScene()->roots())
            Collect(*root, identity, nullptr);
    for (const auto& root : engine.surviving().roots())
        Collect(*root, identity, nullptr);
    // Stable, so cameras of equal depth keep the order in which the walk met them.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : cameras_)
        DrawCamera(*cam);
    // These items share ownership of their meshes; clearing them here keeps the pass from holding
    // meshes alive between frames.
    meshItems_.clear();
}

// `figure` is the nearest animator above `o` with poses: its poses of `o`'s name move `o` on screen only.
void ScenePass::Collect(SceneObject& o, const Matrix4x4& parent, const Animator* figure) {
    if (!o.activeSelf())
        return;
    const Transform& t = o.transform();
    Vector3 position = t.localPosition();
    Quaternion rotation = t.localRotation();
    // The offset is applied along the axes of the rotation reached so far, before the pose's own
    // turn is added; swapping the two lines would move the part in a different direction.
    auto pose = [&](const Animator& a, std::string_view part) {
        auto [offset, euler] = a.PoseOf(part, engine_->clock.time);
        position += rotation * offset;
        rotation = rotation * Quaternion::Euler(euler.x, euler.y, euler.z);
    };
    if (figure)
        pose(*figure, o.name());
    // An object's own animator poses it under the empty part name, on top of what the figure above
    // did. It then replaces that figure for the children; an animator without poses leaves the
    // outer one in force.
    if (auto* own = o.GetComponent<Animator>(); own && own->enabled && !own->poses.empty()) {
        pose(*own, "");
        figure = own;
    }
    // Children are built on this posed matrix, so a moved limb carries what hangs from it, while
    // the transform itself stays as it was.
    Matrix4x4 world = parent * Matrix4x4::TRS(position, rotation, t.localScale());
    // Told apart by the engine's type keys: no run-time type search per component and frame.
    for (const auto& c : o.components()) {
        if (!c->enabled)
            continue;
        if (IsComponentOfType<Camera>(*c)) {
            cameras_.push_back(static_cast<Camera*>(c.get()));
        } else if (IsComponentOfType<MeshRenderer>(*c)) {
            auto* mr = static_cast<MeshRenderer*>(c.get());
            if (mr->mesh)
                meshItems_.push_back({mr, mr->mesh, world, o.layer()});
        } else if (IsComponentOfType<SkinnedMeshRenderer>(*c)) {
            auto* sr = static_cast<SkinnedMeshRenderer*>(c.get());
            if (sr->mesh)
                meshItems_.push_back({sr, sr->mesh, world, o.layer()});
        } else if (IsComponentOfType<SpriteRenderer>(*c)) {
            auto* sp = static_cast<SpriteRenderer*>(c.get());
            if (!sp->sprite.empty())
                spriteItems_.push_back({sp, world, o.layer()});
        } else if (IsComponentOfType<ParticleEffect>(*c)) {
            auto* fx = static_cast<ParticleEffect*>(c.get());
            // Just the object's origin is kept, so its rotation and scale do not affect the
            // burst's shape.
            if (fx->isPlaying())
                effectItems_.push_back({fx, world.MultiplyPoint3x4({}), o.layer()});
        }
    }
    for (const auto& ch : o.children())
        Collect(*ch, world, figure);
}

// Whether `cam` shows one plain, opaque, convex solid and nothing else, and that solid's front covers its
// whole view in one colour (a backdrop); `fill`: that colour.
bool ScenePass::FillsView(const Camera& cam, Color& fill) const {
    // A second visible mesh ends the search at once, since one clear can stand in for a single
    // solid.
    const MeshItem* only = nullptr;
    for (const MeshItem& item : meshItems_)
        if (cam.DrawsLayer(item.layer)) {
            if (only)
                return false;
            only = &item;
        }
    for (const SpriteItem& item : spriteItems_)
        if (cam.DrawsLayer(item.layer))
            return false;
    for (const EffectItem& item : effectItems_)
        if (cam.DrawsLayer(item.layer))
            return false;
    // One part means one material, hence one base colour to test below.
    if (!only || !only->mesh->convex || PartsOf(*only->mesh).size() != 1)
        return false;
    const auto& materials = only->renderer->sharedMaterials;
    const Material* m = materials.empty() ? nullptr : materials.front().get();
    const Color color = m ? m->color() : Color::White();
    // A missing material counts as opaque white. A texture that is found rules the shortcut out,
    // as the solid may then show more than one colour.
    if (color.a < 0.999f || (m && engine_->resources.FindImage(m->mainTexture)))
        return false;
    return gl_->FillsView(*only->mesh, only->model, color, fill);
}

void ScenePass::DrawCamera(const Camera& cam) {
    GlResources& gl = *gl_;
    const Resources& resources = engine_->resources;
    Matrix4x4 view = cam.worldToCameraMatrix(), viewProj = cam.projectionMatrix() * view;
    // The second argument is the camera's forward direction reversed, pointing from the scene back
    // towards the viewer.
    gl.SetView(viewProj, -(cam.transform().rotation() * Vector3::Forward()));
    gl.Invalidate();
    // glClear obeys the depth mask: with depth writes off, the clears below would leave old depths
    // in place.
    glDepthMask(GL_TRUE);
    Color fill;
    if (FillsView(cam, fill)) {
        // The one solid this camera shows fills its view in one colour: a clear draws it.
        glClearColor(fill.r, fill.g, fill.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.DepthCleared();
        ++gl.quadsDrawn;
        return;
    }
    // A camera that does not clear colour keeps the picture of the cameras before it as its
    // background.
    if (cam.clearColor) {
        Color b = gl.Shown(cam.backgroundColor);
        glClearColor(b.r, b.g, b.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.DepthCleared();
    } else {
        gl.ClearDepth();
    }
    gl.GuardCovered();

    // Opaque parts first; see-through ones (alpha below 1) and pictures after, farthest first.
    struct Late {
        float depth;
        int order;
        std::function<void()> draw;
    };
    std::vector<Late> late;
    // Opaque things nearest first, so that what they hide fails the depth test before it is shaded.
    std::vector<std::pair<float, const MeshItem*>> near;
    // Depth is that of the model's origin in view space, not of its nearest surface, so the order
    // is approximate for large or overlapping meshes; the depth test settles the pixels.
    for (const MeshItem& item : meshItems_)
        if (cam.DrawsLayer(item.layer))
            near.push_back({view.MultiplyPoint3x4(item.model.MultiplyPoint3x4({})).z, &item});
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, nearest] : near) {
        const MeshItem& item = *nearest;
        const Mesh& mesh = *item.mesh;
        const Matrix4x4& t = item.model;
        // Determinant of the model's 3 x 3 part. A scale of (-1, 1, 1) makes it negative, while
        // (-1, -1, 1) is a plain half turn and stays positive. A flattened model gives 0 and so is
        // not culled for being closed.
        const float mirror = t.at(0, 0) * (t.at(1, 1) * t.at(2, 2) - t.at(1, 2) * t.at(2, 1)) -
                             t.at(0, 1) * (t.at(1, 0) * t.at(2, 2) - t.at(1, 2) * t.at(2, 0)) +
                             t.at(0, 2) * (t.at(1, 0) * t.at(2, 1) - t.at(1, 1) * t.at(2, 0));
        std::uint32_t first = 0;
        const std::vector<std::uint32_t> parts = PartsOf(mesh);
        for (std::size_t part = 0; part < parts.size(); ++part) {
            std::uint32_t count = parts[part];
            const auto& mats = item.renderer->sharedMaterials;
            // Parts beyond the material list share its last entry: with three parts and two
            // materials, part 2 takes material 1. An empty list means plain white.
            const Material* m = mats.empty() ? nullptr : mats[std::min(part, mats.size() - 1)].get();
            Color color = m ? m->color() : Color::White();
            // Seen in perspective, a mesh's texture shrinks with distance and slant: always mipmapped.
            GlResources::Image image =
                m ? gl.PictureFor(resources, m->mainTexture, {0, 0}) : GlResources::Image{};
            // An opaque solid's faces turned from the view lie behind its front: left out, as long as the
            // model does not mirror it (which would turn every face the other way).
            const bool cull = (m && m->cullBackFaces) || (mesh.closed && color.a >= 0.999f && mirror > 0);
            // The closure holds the mesh by reference, which is sound because meshItems_ keeps it
            // alive until the last camera is drawn; the matrix and colour are copied.
            if (color.a < 0.999f)
                late.push_back({view.MultiplyPoint3x4(item.model.MultiplyPoint3x4({})).z,
                                item.renderer->sortingOrder,
                                [&gl, &mesh, model = item.model, color, image, first, count, cull] {
                                    gl.AddMeshPart(GlResources::kSeeThrough, mesh, first, count, model, color,
                                                   image, cull);
                                }});
            else
                gl.AddMeshPart(GlResources::kOpaque, mesh, first, count, item.model, color, image, cull);
            // Advances past deferred parts too, or the next part would start at the wrong index.
            first += count;
        }
    }
    for (const SpriteItem& item : spriteItems_) {
        if (!cam.DrawsLayer(item.layer))
            continue;
        // The size multiplies on the right, so it stretches the unit quad along the sprite's own
        // axes before the object's rotation applies.
        Matrix4x4 scaled = item.model * Matrix4x4::TRS({}, Quaternion::Identity(),
                                                       {item.sprite->size.x, item.sprite->size.y, 1});
        Matrix4x4 mvp = viewProj * scaled;
        // The quad's width and height on this camera's screen, measured along its two midlines,
        // are passed as the wanted picture size.
        GlResources::Image image =
            gl.PictureFor(resources, item.sprite->sprite,
                          {PixelsBetween(mvp, {-0.5f, 0, 0}, {0.5f, 0, 0}, engine_->screen),
                           PixelsBetween(mvp, {0, -0.5f, 0}, {0, 0.5f, 0}, engine_->screen)});
        // A sprite without a picture is dropped, unlike a mesh, which is then drawn in its plain
        // colour.
        if (!image)
            continue;
        Color color = item.sprite->color;
        late.push_back(
            {view.MultiplyPoint3x4(item.model.MultiplyPoint3x4({})).z, item.sprite->sortingOrder,
             [&gl, scaled, color, image] { gl.AddQuad(GlResources::kSeeThrough, scaled, color, image); }});
    }
    // The sorting order outranks distance: an item of order 0 at depth 2 is drawn before one of
    // order 1 at depth 9. Depth decides just between equal orders.
    std::sort(late.begin(), late.end(), [](const Late& a, const Late& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    for (auto& l : late)
        l.draw();
    // Bursts stay outside the sort, so no sorting order can place a sprite or mesh after them.
    for (const EffectItem& item : effectItems_)
        if (cam.DrawsLayer(item.layer))
            DrawEffect(*item.effect, item.position, cam);
}

// A burst is drawn from its start time alone, so that every frame of it is reproducible.
void ScenePass::DrawEffect(const ParticleEffect& fx, Vector3 origin, const Camera& cam) {
    float t = static_cast<float>(engine_->clock.time - fx.startTime());
    // The floor of 0.05 keeps a zero duration from dividing by zero. k is the share of life spent,
    // held between 0 and 1.
    float life = std::max(fx.duration, 0.05f), k = std::clamp(t / life, 0.0f, 1.0f);
    Quaternion face = cam.transform().rotation();
    // The play count shifts the seeds, so a replay scatters differently while a frame of the same
    // play comes out the same.
    auto seedBase = static_cast<std::uint32_t>(fx.playCount() * 7919);
    static constexpr Color kConfetti[] = {{0.95f, 0.35f, 0.45f, 1},
                                          {0.35f, 0.65f, 0.95f, 1},
                                          {0.98f, 0.82f, 0.25f, 1},
                                          {0.45f, 0.85f, 0.5f, 1},
                                          {0.75f, 0.5f, 0.95f, 1}};
    int count = fx.style == "confetti" ? 140 : fx.style == "coins" ? 18 : 26;
    const GlResources::Image disc = fx.style == "confetti" ? GlResources::Image{} : gl_->Disc();
    for (int i = 0; i < count; ++i) {
        // Pieces lie 131 seeds apart and use at most s to s + 5, so they do not share random
        // values.
        std::uint32_t s = seedBase + static_cast<std::uint32_t>(i) * 131u;
        Vector3 p = origin;
        Vector2 size{0.08f, 0.08f};
        Color c = fx.color;
        float spin = 0;
        bool round = false;
        if (fx.style == "confetti") {
            // Pieces start within 3 units to either side and 3.2 to 5.2 above the origin, falling
            // 1.2 to 2.2 units a second. With middling random values, a piece is at 3.2 + 1 - 2 *
            // 1.7 = 0.8 after two seconds.
            p += Vector3{(Unit(s) - 0.5f) * 6, 3.2f + Unit(s + 1) * 2 - t * (1.2f + Unit(s + 2)),
                         (Unit(s + 3) - 0.5f) * 2};
            p.x += std::sin(t * 3 + Unit(s + 4) * 6) * 0.2f;
            size = {0.07f, 0.12f};
            Color base = kConfetti[Hash(s) % 5];
            // The effect's colour tints the palette, and its alpha is used unchanged for the whole
            // flight.
            c = {base.r * fx.color.r, base.g * fx.color.g, base.b * fx.color.b, fx.color.a};
            spin = t * (3 + Unit(s + 5) * 5);
        } else if (fx.style == "coins") {
            float a = Unit(s) * 2 * kPi, v = 1.5f + Unit(s + 1) * 1.5f;
            // Adds a shared toss to the outward flight: 3t - 4.5t² peaks at 0.5 after a third of a
            // second and is back to 0 after two thirds.
            p += Vector3{std::cos(a) * v * t, std::sin(a) * v * t + 3 * t - 4.5f * t * t, 0};
            size = {0.18f, 0.18f};
            // The squared fade keeps coins solid for longer: halfway through they still have alpha
            // 0.75.
            c = {0.98f, 0.78f, 0.2f, 1 - k * k};
            round = true;
        } else {  // "sparkle" and any other style: points flying out and fading
            // e eases out: at half life a point has already covered three quarters of its path.
            // The full path is v, whatever the duration.
            float a = Unit(s) * 2 * kPi, v = 0.8f + Unit(s + 1) * 1.2f, e = 1 - (1 - k) * (1 - k);
            p += Vector3{std::cos(a) * v * e, std::sin(a) * v * e, -0.05f};
            // Shrinks from 0.15 to 0.03, so a point keeps some size to the end.
            float g = 0.12f * (1 - k) + 0.03f;
            size = {g, g};
            c = {1, 0.95f, 0.6f, 1 - k};
            round = true;
        }
        // The camera's rotation turns the quad to face the viewer. The spin multiplies on the
        // right, so it turns the piece within that facing plane.
        Matrix4x4 model = Matrix4x4::TRS(p, face * Quaternion::AngleAxis(spin * kRad2Deg, Vector3::Forward()),
                                         {size.x, size.y, 1});
        gl_->AddQuad(GlResources::kSeeThrough, model, c, round ? disc : GlResources::Image{});
    }
}

}  // namespace wp::desktop
