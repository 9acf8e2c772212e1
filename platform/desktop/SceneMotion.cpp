/*
 * Looks for a running tween or a playing particle effect, cheapest test first: the tween count,
 * then a depth-first walk of both scenes that stops at the first hit.
 */
#include "platform/desktop/SceneMotion.h"

#include "platform/Engine.h"
#include "platform/ParticleEffect.h"

namespace wp::desktop {

namespace {

bool ParticlesPlaying(const SceneObject& o) {
    // An inactive object rules out its whole subtree.
    if (!o.activeSelf())
        return false;
    if (const auto* p = o.GetComponent<ParticleEffect>(); p && p->isPlaying())
        return true;
    for (const auto& ch : o.children())
        if (ParticlesPlaying(*ch))
            return true;
    return false;
}

}  // namespace

bool SceneMoving(const Engine& engine) {
    if (engine.tweens.activeCount() > 0)
        return true;
    // There may be no active scene; the surviving roots are still searched.
    if (const Scene* scene = engine.activeScene())
        for (const auto& r : scene->roots())
            if (ParticlesPlaying(*r))
                return true;
    for (const auto& r : engine.surviving().roots())
        if (ParticlesPlaying(*r))
            return true;
    return false;
}

}  // namespace wp::desktop
