// The one place the GL renderer's files take their OpenGL declarations from, and the shading-language line
// their shaders start with: desktop GL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL2) in the browser.
//
// Back-end rule of the renderer's files (GlRenderer, GlResources, ScenePass, InterfacePass): they call only
// what OpenGL 3.3 core and OpenGL ES 3.0 both have (and whole texture storage where the driver has it,
// with a fallback where it has not), and their shaders are written once for GLSL 3.30 and
// GLSL ES 3.00. Loading GL and making the context is the host's business.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace wp::desktop {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

// Whether textures can be given their whole storage at once (glTexStorage3D): always in OpenGL ES 3.0, in
// desktop GL from 4.2 or with the extension.
inline bool HasTextureStorage() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
}

// The window depths that normalised depths -1..1 map to: single-precision in OpenGL ES, double in GL 3.3.
inline void DepthRange(float nearest, float farthest) {
#ifdef __EMSCRIPTEN__
    glDepthRangef(nearest, farthest);
#else
    glDepthRange(nearest, farthest);
#endif
}

}  // namespace wp::desktop
