// Draws the 3D part of a frame: every active camera in ascending depth, each with the meshes, sprites and
// particle bursts of the layers it sees.
//
// Back-end rule of this file: it reads the scene's cameras, renderers, animators and particle effects and
// changes nothing in them; where each thing lands on screen comes from the camera's own view and projection,
// the same model the ray casts use.
#pragma once

#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Matrix4x4.h"

namespace wp {
class Animator;
class Camera;
class Engine;
struct Mesh;
class ParticleEffect;
class Renderer;
class SceneObject;
class SpriteRenderer;
}  // namespace wp

namespace wp::desktop {

class GlResources;

class ScenePass {
public:
    explicit ScenePass(GlResources& gl) : gl_(&gl) {}
    // Draws `engine`'s scenes through their cameras into the bound framebuffer.
    void Draw(Engine& engine);

private:
    struct MeshItem {
        const Renderer* renderer;
        std::shared_ptr<const Mesh> mesh;
        Matrix4x4 model;
        int layer;
    };
    struct SpriteItem {
        const SpriteRenderer* sprite;
        Matrix4x4 model;
        int layer;
    };
    struct EffectItem {
        const ParticleEffect* effect;
        Vector3 position;
        int layer;
    };

    void Collect(SceneObject& o, const Matrix4x4& parent, const Animator* figure);
    void DrawCamera(const Camera& cam);
    bool FillsView(const Camera& cam, Color& fill) const;
    // A burst's pieces as quads of the current batch: one draw for the whole burst.
    void DrawEffect(const ParticleEffect& fx, Vector3 origin, const Camera& cam);

    GlResources* gl_;
    Engine* engine_ = nullptr;
    std::vector<MeshItem> meshItems_;
    std::vector<SpriteItem> spriteItems_;
    std::vector<EffectItem> effectItems_;
    std::vector<Camera*> cameras_;
};

}  // namespace wp::desktop
