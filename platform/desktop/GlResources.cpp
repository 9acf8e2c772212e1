#include "platform/desktop/GlResources.h"

#include <algorithm>
#include <cstddef>

#include "platform/Log.h"
#include "platform/desktop/Gl.h"

namespace wp::desktop {

namespace {

constexpr int kTextPageWidth = 2048, kTextPageHeight = 1024;  // pixels of the page of label texts

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec2 aLayerFlags;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out float vLayer;
flat out int vFlags;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vNormal = aNormal;
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vLayer = aLayerFlags.x;
    vFlags = int(aLayerFlags.y + 0.5);
}
)";

// Lit surfaces take the material's colour exactly where they face the camera, and darken as they turn away
// or down, so that flat fronts read true and boxes still show their sides. Flags: 1 lit, 2 round, and four
// times the texture sampled (0 none, 1 the atlas, 2 the text page, 3 the lone texture).
const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in float vLayer;
flat in int vFlags;
uniform highp sampler2DArray uAtlas;
uniform sampler2D uText;
uniform sampler2D uLone;
uniform vec3 uToCamera;
out vec4 outColor;
void main() {
    vec4 c = vColor;
    int source = vFlags / 4;
    if (source == 1) c *= texture(uAtlas, vec3(vUv, vLayer));
    else if (source == 2) c *= texture(uText, vUv);
    else if (source == 3) c *= texture(uLone, vUv);
    if ((vFlags & 2) != 0) {
        float d = length(vLocal - vec2(0.5));
        c.a *= clamp((0.5 - d) * 12.0, 0.0, 1.0);
    }
    if ((vFlags & 1) != 0) {
        vec3 n = normalize(vNormal);
        float facing = abs(dot(n, uToCamera));
        float top = max(n.y, 0.0);
        c.rgb *= clamp(0.55 + 0.45 * facing + 0.2 * top * (1.0 - facing), 0.0, 1.0);
    }
    if (c.a < 0.004) discard;
    outColor = c;
}
)";

bool WellFormed(const Bitmap& b) {
    return b.width > 0 && b.height > 0 &&
           b.rgba.size() >= static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4;
}

Vector3 Direction(const Matrix4x4& m, Vector3 v) {
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

}  // namespace

GlResources::GlResources(Log& log, std::unique_ptr<TextRasterizer> text)
    : log_(&log), text_(std::move(text)), textShelves_(kTextPageWidth, kTextPageHeight) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        log_->Error("Renderer: shader program does not link");
        return;
    }
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uToCamera_ = glGetUniformLocation(program_, "uToCamera");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(program_, "uText"), 1);
    glUniform1i(glGetUniformLocation(program_, "uLone"), 2);
    glGenTextures(1, &textPage_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textPage_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextPageWidth, kTextPageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    ok_ = true;
}

GlResources::~GlResources() {
    for (auto& [k, t] : lone_)
        glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &textPage_);
    glDeleteProgram(program_);
}

unsigned GlResources::Compile(unsigned kind, const char* source) {
    GLuint sh = glCreateShader(kind);
    const char* parts[] = {kGlslHeader, source};
    glShaderSource(sh, 2, parts, nullptr);
    glCompileShader(sh);
    GLint done = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &done);
    if (!done) {
        char info[512] = {};
        glGetShaderInfoLog(sh, sizeof info, nullptr, info);
        log_->Error(std::string("Renderer: shader does not compile: ") + info);
    }
    return sh;
}

void GlResources::BeginFrame() {
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textPage_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_.texture());
    atlasBound_ = atlas_.texture();
    batch_.Invalidate();
}

void GlResources::SetView(const Matrix4x4& viewProj, Vector3 toCamera) {
    batch_.Flush();
    viewProj_ = viewProj;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
    glUniform3f(uToCamera_, toCamera.x, toCamera.y, toCamera.z);
}

unsigned GlResources::LoneFor(const std::string& name, const std::shared_ptr<const Bitmap>& bmp,
                              bool minified) {
    auto it = lone_.find(name);
    if (it != lone_.end() && it->second.source.lock() != bmp) {
        glDeleteTextures(1, &it->second.id);
        lone_.erase(it);
        it = lone_.end();
    }
    // Uploads go through a unit no draw samples, so that the batch's bindings stay as they are.
    glActiveTexture(GL_TEXTURE3);
    if (it == lone_.end()) {
        LoneTexture t;
        t.source = bmp;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp->width, bmp->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bmp->rgba.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        it = lone_.emplace(name, t).first;
    }
    LoneTexture& t = it->second;
    if (minified && !t.mipmapped && (bmp->width > 1 || bmp->height > 1)) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int level = 0;
        for (Bitmap b = TextureAtlas::HalfSize(*bmp);; b = TextureAtlas::HalfSize(b)) {
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         b.rgba.data());
            if (b.width == 1 && b.height == 1)
                break;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        t.mipmapped = true;
    }
    glActiveTexture(GL_TEXTURE0);
    return t.id;
}

GlResources::Image GlResources::PictureFor(const Resources& resources, const std::string& name,
                                           Vector2 drawnPixels) {
    Image image;
    if (name.empty())
        return image;
    std::shared_ptr<const Bitmap> bmp = resources.FindImage(name);
    if (!bmp || !WellFormed(*bmp))
        return image;
    const bool minified = drawnPixels.x < static_cast<float>(bmp->width) - 0.5f ||
                          drawnPixels.y < static_cast<float>(bmp->height) - 0.5f;
    if (!TextureAtlas::Fits(*bmp)) {
        image.source = Image::Source::Lone;
        image.lone = LoneFor(name, bmp, minified);
        return image;
    }
    glActiveTexture(GL_TEXTURE0);
    TextureAtlas::Place place = atlas_.PlaceOf(bmp, minified);
    if (atlas_.texture() != atlasBound_) {
        // The atlas grew into a new texture holding every picture where it was: what was gathered still fits.
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_.texture());
        atlasBound_ = atlas_.texture();
    }
    image.source = Image::Source::Atlas;
    image.layer = place.layer;
    image.uv = place.uv;
    return image;
}

GlResources::Image GlResources::TextFor(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (!text_ || text.empty() || pixelSize <= 0)
        return {};
    pixelSize = std::min(pixelSize, 400);
    TextKey key{text, pixelSize, bold, wrapWidth};
    if (auto it = texts_.find(key); it != texts_.end())
        return it->second.image;
    Bitmap b = text_->Render(text, pixelSize, bold, wrapWidth);
    if (!WellFormed(b))
        return {};
    // A clear pixel around each text keeps its neighbours out of its edges.
    const int w = b.width + 2, h = (b.height + 2 + 7) / 8 * 8;
    int x = 0, y = 0;
    if (!textShelves_.Place(w, h, x, y)) {
        // The page is full: what was gathered is drawn with it, then it starts again.
        batch_.Flush();
        texts_.clear();
        textShelves_.Clear();
        if (!textShelves_.Place(w, h, x, y))
            return {};  // larger than the whole page
    }
    Bitmap framed;
    framed.width = w;
    framed.height = h;
    framed.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int row = 0; row < b.height; ++row)
        std::copy_n(b.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) *
                                                                 static_cast<std::size_t>(b.width) * 4),
                    static_cast<std::size_t>(b.width) * 4,
                    framed.rgba.begin() +
                        static_cast<std::ptrdiff_t>(
                            (static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(w) + 1) * 4));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textPage_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, framed.rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glActiveTexture(GL_TEXTURE0);
    Image image;
    image.source = Image::Source::Text;
    image.width = b.width;
    image.height = b.height;
    image.uv = {static_cast<float>(x + 1) / kTextPageWidth, static_cast<float>(y + 1) / kTextPageHeight,
                static_cast<float>(b.width) / kTextPageWidth, static_cast<float>(b.height) / kTextPageHeight};
    texts_.emplace(std::move(key), TextEntry{image});
    return image;
}

float GlResources::Flags(const Image& image, bool lit, bool round) {
    int source = image.source == Image::Source::Atlas  ? 1
                 : image.source == Image::Source::Text ? 2
                 : image.source == Image::Source::Lone ? 3
                                                       : 0;
    return static_cast<float>(source * 4 + (round ? 2 : 0) + (lit ? 1 : 0));
}

void GlResources::Need(const GlBatch::State& state, const Image& image) {
    GlBatch::State s = state;
    // A draw that samples no lone texture does not care which one is bound.
    s.lone = image.source == Image::Source::Lone ? image.lone : batch_.state().lone;
    batch_.Need(s);
}

void GlResources::AddQuad(const GlBatch::State& state, const Matrix4x4& model, Color color,
                          const Image& image, bool lit, bool round) {
    Need(state, image);
    static constexpr float kCorners[4][4] = {
        {-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 1, 1}, {0.5f, 0.5f, 1, 0}, {-0.5f, 0.5f, 0, 0}};
    const std::uint32_t first = batch_.Reserve(4);
    const Vector3 n = Direction(model, {0, 0, -1});
    const float flags = Flags(image, lit, round);
    for (const auto& c : kCorners) {
        const Vector3 p = model.MultiplyPoint3x4({c[0], c[1], 0});
        batch_.vertices().push_back({{p.x, p.y, p.z},
                                     {n.x, n.y, n.z},
                                     {image.uv[0] + c[2] * image.uv[2], image.uv[1] + c[3] * image.uv[3]},
                                     {c[2], c[3]},
                                     {color.r, color.g, color.b, color.a},
                                     static_cast<float>(image.layer),
                                     flags});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        batch_.indices().push_back(first + i);
    ++quadsDrawn;
}

void GlResources::AddMeshPart(const GlBatch::State& state, const Mesh& mesh, std::uint32_t first,
                              std::uint32_t count, const Matrix4x4& model, Color color, const Image& image,
                              bool cull) {
    Need(state, image);
    const float flags = Flags(image, true, false);
    const Matrix4x4 mvp = viewProj_ * model;
    const std::uint32_t end =
        std::min<std::uint32_t>(first + count, static_cast<std::uint32_t>(mesh.indices.size()));
    batch_.Reserve(end - first);
    for (std::uint32_t i = first; i + 2 < end; i += 3) {
        const Mesh::Vertex* v[3];
        bool inRange = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t index = mesh.indices[i + static_cast<std::uint32_t>(k)];
            inRange = inRange && index < mesh.vertices.size();
            v[k] = inRange ? &mesh.vertices[index] : nullptr;
        }
        if (!inRange)
            continue;
        if (cull) {
            // The triangle's turn on screen, as GL would cull it: counter-clockwise faces the viewer.
            float x[3], y[3];
            bool inFront = true;
            for (int k = 0; k < 3; ++k) {
                const Vector3 p = v[k]->position;
                const Vector3 c = mvp.MultiplyPoint3x4(p);
                const float w = mvp.at(3, 0) * p.x + mvp.at(3, 1) * p.y + mvp.at(3, 2) * p.z + mvp.at(3, 3);
                inFront = inFront && w > 1e-6f;
                x[k] = inFront ? c.x / w : 0;
                y[k] = inFront ? c.y / w : 0;
            }
            if (inFront && (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]) <= 0)
                continue;
        }
        const std::uint32_t base = batch_.Reserve(3);
        for (int k = 0; k < 3; ++k) {
            const Vector3 p = model.MultiplyPoint3x4(v[k]->position);
            const Vector3 n = Direction(model, v[k]->normal);
            const Vector2 uv = v[k]->uv;
            batch_.vertices().push_back({{p.x, p.y, p.z},
                                         {n.x, n.y, n.z},
                                         {image.uv[0] + uv.x * image.uv[2], image.uv[1] + uv.y * image.uv[3]},
                                         {uv.x, uv.y},
                                         {color.r, color.g, color.b, color.a},
                                         static_cast<float>(image.layer),
                                         flags});
            batch_.indices().push_back(base + static_cast<std::uint32_t>(k));
        }
    }
    ++quadsDrawn;
}

}  // namespace wp::desktop
