#include "platform/desktop/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/Log.h"
#include "platform/desktop/Gl.h"

namespace wp::desktop {

namespace {

// One vertex shader for every program: the corners come placed, shaded and coloured.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLayer;
layout(location = 4) in vec3 aNormal;
uniform mat4 uViewProj;
out vec2 vUv;
flat out vec4 vColor;
flat out float vLayer;
out vec3 vNormal;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLayer = aLayer;
    vNormal = aNormal;
}
)";

// The pixel of each shading (GlBatch::Shading), chosen by the lines defined before it. Lit surfaces take
// the material's colour exactly where they face the camera, and darken as they turn away or down, so that
// flat fronts read true and boxes still show their sides (GlResources::Light is the same on the processor).
const char* kFragmentShader = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in float vLayer;
#if defined(LIT)
in vec3 vNormal;
uniform vec3 uToCamera;
#endif
#if defined(ATLAS)
uniform highp sampler2DArray uAtlas;
#elif defined(LONE)
uniform sampler2D uLone;
#endif
out vec4 outColor;
void main() {
#if defined(ATLAS)
    vec4 c = vColor * texture(uAtlas, vec3(vUv, vLayer));
#elif defined(LONE)
    vec4 c = vColor * texture(uLone, vUv);
#else
    vec4 c = vColor;
#endif
#if defined(LIT)
    // The interpolated normal is shorter than one between the corners: its length is divided out of the
    // two terms that use it instead of out of the vector. Both terms lie in [0, 1], so the light lies in
    // [0.55, 1] and needs no clamp: 0.55 + 0.45 facing + 0.2 top (1 - facing), folded.
    float unit = inversesqrt(dot(vNormal, vNormal));
    float facing = abs(dot(vNormal, uToCamera)) * unit;
    float top = max(vNormal.y, 0.0) * unit;
    c.rgb *= 0.55 + 0.2 * top + facing * (0.45 - 0.2 * top);
#endif
#if defined(CUT_OUT)
    if (c.a < 0.004) discard;
#endif
    outColor = c;
}
)";

const char* const kShadingDefines[] = {"", "#define ATLAS\n", "#define ATLAS\n#define CUT_OUT\n",
                                       "#define LONE\n#define CUT_OUT\n"};

// Pixels a side of the disc picture.
constexpr int kDiscSide = 64;

bool WellFormed(const Bitmap& b) {
    return b.width > 0 && b.height > 0 &&
           b.rgba.size() >= static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4;
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Unit(Vector3 v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0 ? Vector3{v.x / length, v.y / length, v.z / length} : Vector3{0, 0, 0};
}

Vector3 Direction(const Matrix4x4& m, Vector3 v) {
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

// `bitmap` as a texture of its own, one level.
unsigned NewTexture(const Bitmap& bitmap, GLint wrap) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

std::shared_ptr<const Bitmap> WhitePicture() {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = 8;
    b->rgba.assign(8 * 8 * 4, 255);
    return b;
}

// The disc of the old per-pixel cut: full inside, fading to clear over the last twelfth of the width.
std::shared_ptr<const Bitmap> DiscPicture() {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = kDiscSide;
    b->rgba.resize(static_cast<std::size_t>(kDiscSide) * kDiscSide * 4, 255);
    for (int y = 0; y < kDiscSide; ++y)
        for (int x = 0; x < kDiscSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDiscSide - 0.5f,
                        dy = (static_cast<float>(y) + 0.5f) / kDiscSide - 0.5f;
            const float a = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 12.0f, 0.0f, 1.0f);
            b->rgba[(static_cast<std::size_t>(y) * kDiscSide + static_cast<std::size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    return b;
}

}  // namespace

GlResources::GlResources(Log& log, std::unique_ptr<TextRasterizer> text)
    : log_(&log),
      text_(std::move(text)),
      batch_([this](GlBatch::Shading shading, bool lit) { Use(shading, lit); }),
      whitePicture_(WhitePicture()),
      disc_(DiscPicture()) {
    vertexShader_ = Compile(GL_VERTEX_SHADER, "", kVertexShader);
    // The pictures' program is the one every screen needs: made now, so that a driver that cannot build
    // it is known before the first frame. The others are made when a draw first needs them.
    ok_ = vertexShader_ != 0 && Build(GlBatch::Shading::Atlas, false);
}

GlResources::~GlResources() {
    for (auto& [k, t] : lone_)
        glDeleteTextures(1, &t.id);
    ForgetTexts();
    for (const Program& p : programs_)
        if (p.id)
            glDeleteProgram(p.id);
    if (vertexShader_)
        glDeleteShader(vertexShader_);
}

unsigned GlResources::Compile(unsigned kind, const char* define, const char* source) {
    GLuint sh = glCreateShader(kind);
    const char* parts[] = {kGlslHeader, define, source};
    glShaderSource(sh, 3, parts, nullptr);
    glCompileShader(sh);
    GLint done = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &done);
    if (!done) {
        char info[512] = {};
        glGetShaderInfoLog(sh, sizeof info, nullptr, info);
        log_->Error(std::string("Renderer: shader does not compile: ") + info);
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

GlResources::Program& GlResources::ProgramOf(GlBatch::Shading shading, bool lit) {
    return programs_[static_cast<std::size_t>(shading) + (lit ? GlBatch::kShadings : 0)];
}

bool GlResources::Build(GlBatch::Shading shading, bool lit) {
    Program& p = ProgramOf(shading, lit);
    if (p.id || p.failed)
        return p.id != 0;
    p.failed = true;
    const std::string defines =
        std::string(lit ? "#define LIT\n" : "") + kShadingDefines[static_cast<std::size_t>(shading)];
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines.c_str(), kFragmentShader);
    if (!fs || !vertexShader_)
        return false;
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertexShader_);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDetachShader(id, vertexShader_);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        log_->Error("Renderer: shader program does not link");
        glDeleteProgram(id);
        return false;
    }
    p = {.id = id,
         .uViewProj = glGetUniformLocation(id, "uViewProj"),
         .uToCamera = glGetUniformLocation(id, "uToCamera")};
    glUseProgram(id);
    if (GLint atlas = glGetUniformLocation(id, "uAtlas"); atlas >= 0)
        glUniform1i(atlas, 0);
    if (GLint lone = glGetUniformLocation(id, "uLone"); lone >= 0)
        glUniform1i(lone, 2);
    return true;
}

void GlResources::Use(GlBatch::Shading shading, bool lit) {
    if (!Build(shading, lit)) {
        // The one known to build: the colours still come out right, only unlit.
        shading = GlBatch::Shading::Atlas;
        lit = false;
    }
    Program& p = ProgramOf(shading, lit);
    glUseProgram(p.id);
    if (p.view != view_) {
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj_.m.data());
        if (p.uToCamera >= 0)
            glUniform3f(p.uToCamera, toCamera_.x, toCamera_.y, toCamera_.z);
        p.view = view_;
    }
}

void GlResources::BeginFrame() {
    glActiveTexture(GL_TEXTURE0);
    white_ = atlas_.PlaceOf(whitePicture_, false);
    BindAtlas();
    batch_.Invalidate();
}

void GlResources::BindAtlas() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_.texture());
    atlasBound_ = atlas_.texture();
}

void GlResources::SetView(const Matrix4x4& viewProj, Vector3 toCamera) {
    batch_.Flush();
    viewProj_ = viewProj;
    toCamera_ = toCamera;
    ++view_;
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
        t.id = NewTexture(*bmp, GL_REPEAT);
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

GlResources::Image GlResources::AtlasImage(const TextureAtlas::Place& place) const {
    Image image;
    image.source = Image::Source::Atlas;
    image.layer = place.layer;
    image.uv = place.uv;
    image.opaque = place.opaque;
    image.core = place.core;
    return image;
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
    image = AtlasImage(atlas_.PlaceOf(bmp, minified));
    image.minified = minified;
    image.width = bmp->width;
    image.height = bmp->height;
    if (atlas_.texture() != atlasBound_)
        BindAtlas();  // a layer was added: the new array holds everything where it was
    return image;
}

const std::vector<TextureAtlas::FanCorner>* GlResources::FanOf(const Resources& resources,
                                                               const std::string& name) {
    std::shared_ptr<const Bitmap> bmp = name.empty() ? nullptr : resources.FindImage(name);
    if (!bmp || !WellFormed(*bmp) || !TextureAtlas::Fits(*bmp))
        return nullptr;
    const std::vector<TextureAtlas::FanCorner>& fan = atlas_.FanOf(bmp);
    return fan.empty() ? nullptr : &fan;
}

bool GlResources::PlainCoreOf(const Resources& resources, const std::string& name, Color& colour) {
    std::shared_ptr<const Bitmap> bmp = name.empty() ? nullptr : resources.FindImage(name);
    std::array<std::uint8_t, 4> c{};
    if (!bmp || !WellFormed(*bmp) || !TextureAtlas::Fits(*bmp) || !atlas_.PlainCoreOf(bmp, c))
        return false;
    colour = {static_cast<float>(c[0]) / 255, static_cast<float>(c[1]) / 255, static_cast<float>(c[2]) / 255,
              static_cast<float>(c[3]) / 255};
    return true;
}

GlResources::Image GlResources::Disc() {
    glActiveTexture(GL_TEXTURE0);
    // Mostly drawn small: its smaller levels from the start.
    Image image = AtlasImage(atlas_.PlaceOf(disc_, true));
    image.minified = true;
    if (atlas_.texture() != atlasBound_)
        BindAtlas();
    return image;
}

void GlResources::ForgetTexts() {
    for (auto& [key, entry] : texts_)
        if (entry.lone)
            glDeleteTextures(1, &entry.lone);
    texts_.clear();
    atlas_.ClearTexts();
}

GlResources::Image GlResources::TextFor(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                        TextRasterizer::Align align) {
    if (!text_ || text.empty() || pixelSize <= 0)
        return {};
    pixelSize = std::min(pixelSize, 400);
    if (wrapWidth <= 0)
        align = TextRasterizer::Align::Left;  // one line: the same picture however it is placed
    TextKey key{text, pixelSize, bold, wrapWidth, align};
    if (auto it = texts_.find(key); it != texts_.end())
        return it->second.image;
    Bitmap b = text_->Render(text, pixelSize, bold, wrapWidth, align);
    if (!WellFormed(b))
        return {};
    // A clear pixel around each text keeps its neighbours out of its edges.
    const int w = b.width + 2, h = (b.height + 2 + 7) / 8 * 8;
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
    TextEntry entry;
    Image& image = entry.image;
    image.width = b.width;
    image.height = b.height;
    if (w > TextureAtlas::kSide || h > TextureAtlas::kSide) {
        // Wider or taller than a layer (a huge window's title): a texture of its own.
        glActiveTexture(GL_TEXTURE3);
        entry.lone = NewTexture(framed, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);
        image.source = Image::Source::Lone;
        image.lone = entry.lone;
        image.uv = {1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h),
                    static_cast<float>(b.width) / static_cast<float>(w),
                    static_cast<float>(b.height) / static_cast<float>(h)};
    } else {
        glActiveTexture(GL_TEXTURE0);
        TextureAtlas::Place place;
        if (!atlas_.PlaceText(framed, place)) {
            // The texts' layers are full: what was gathered is drawn with them, then texts start again.
            batch_.Flush();
            ForgetTexts();
            if (!atlas_.PlaceText(framed, place))
                return {};
        }
        if (atlas_.texture() != atlasBound_)
            BindAtlas();
        constexpr float side = TextureAtlas::kSide;
        image.source = Image::Source::Text;
        image.layer = place.layer;
        image.uv = {place.uv[0] + 1 / side, place.uv[1] + 1 / side, static_cast<float>(b.width) / side,
                    static_cast<float>(b.height) / side};
    }
    return texts_.emplace(std::move(key), entry).first->second.image;
}

void GlResources::Need(const GlBatch::State& state, const Image& image, bool large) {
    GlBatch::State s = state;
    s.lone = image.source == Image::Source::Lone ? image.lone : 0;
    batch_.Need(s);
    const bool textured = image.source == Image::Source::Atlas || image.source == Image::Source::Text;
    if (textured && batch_.keepsPlain()) {
        batch_.Flush();
    } else if (large && !image) {
        // A large plain quad is drawn without sampling: what was gathered before it goes first, what
        // samples after it goes after.
        if (batch_.textured())
            batch_.Flush();
        batch_.KeepPlain();
    }
    if (image.minified && batch_.keepsFullSize()) {
        batch_.Flush();
    } else if (large && textured && !image.minified) {
        // Likewise a large picture drawn at its size or larger reads only the atlas's full-size level.
        if (batch_.minified())
            batch_.Flush();
        batch_.KeepFullSize();
    }
    if (textured)
        batch_.MarkTextured();
    if (image.minified)
        batch_.MarkMinified();
}

namespace {
// The depth range's near slice: the far one, for what is drawn first after a clear, keeps most of the
// precision.
constexpr float kNearSlice = 0.25f;
}  // namespace

void GlResources::ClearDepth() {
    batch_.Flush();
    if (batch_.depthWritten) {
        if (nearSlice_) {
            glClear(GL_DEPTH_BUFFER_BIT);
            DepthCleared();
        } else {
            // Everything nearer than the far slice's nearest: it passes the test wherever a cleared buffer
            // would have let it.
            DepthRange(0, kNearSlice);
            nearSlice_ = true;
        }
    }
    batch_.depthWritten = false;
}

void GlResources::DepthCleared() {
    batch_.depthWritten = false;
    guarded_ = false;
    if (nearSlice_ || !depthRangeSet_) {
        DepthRange(kNearSlice, 1);
        nearSlice_ = false;
        depthRangeSet_ = true;
    }
}

void GlResources::SetCovered(const std::vector<Rect>& covered, int width, int height) {
    covered_.clear();
    guarded_ = false;
    coveredWidth_ = width;
    coveredHeight_ = height;
    for (const Rect& r : covered) {
        // Only the pixels wholly inside.
        const int x0 = std::max(0, static_cast<int>(std::ceil(r.x))),
                  y0 = std::max(0, static_cast<int>(std::ceil(r.y))),
                  x1 = std::min(width, static_cast<int>(std::floor(r.x + r.width))),
                  y1 = std::min(height, static_cast<int>(std::floor(r.y + r.height)));
        if (x1 > x0 && y1 > y0)
            covered_.push_back({x0, height - y1, x1 - x0, y1 - y0});
    }
    // A rectangle inside another needs no clear of its own (a dialog's button on its panel).
    auto inside = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
        return a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3];
    };
    for (std::size_t i = 0; i < covered_.size();) {
        bool held = false;
        for (std::size_t j = 0; j < covered_.size() && !held; ++j)
            held = j != i && inside(covered_[i], covered_[j]) && (covered_[i] != covered_[j] || j < i);
        if (held)
            covered_.erase(covered_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void GlResources::GuardCovered() {
    if (guarded_ || covered_.empty())
        return;
    batch_.Flush();
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    const float nearest = 0;
    for (const auto& [x, y, w, h] : covered_) {
        glScissor(x, y, w, h);
        glClearBufferfv(GL_DEPTH, 0, &nearest);
    }
    glDisable(GL_SCISSOR_TEST);
    batch_.Invalidate();
    guarded_ = true;
}

bool GlResources::UnderCover(const float x[3], const float y[3]) const {
    // The triangle's box in pixels (from the bottom left), a pixel wider each way.
    float x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
    for (int k = 1; k < 3; ++k) {
        x0 = std::min(x0, x[k]);
        x1 = std::max(x1, x[k]);
        y0 = std::min(y0, y[k]);
        y1 = std::max(y1, y[k]);
    }
    const float w = static_cast<float>(coveredWidth_) / 2, h = static_cast<float>(coveredHeight_) / 2;
    x0 = (x0 + 1) * w - 1;
    x1 = (x1 + 1) * w + 1;
    y0 = (y0 + 1) * h - 1;
    y1 = (y1 + 1) * h + 1;
    for (const auto& [cx, cy, cw, ch] : covered_)
        if (x0 >= static_cast<float>(cx) && y0 >= static_cast<float>(cy) &&
            x1 <= static_cast<float>(cx + cw) && y1 <= static_cast<float>(cy + ch))
            return true;
    return false;
}

void GlResources::Fill(Color color) {
    batch_.Flush();
    const Color c = Shown(color);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ++quadsDrawn;
}

void GlResources::FillBox(int x, int y, int width, int height, int framebufferHeight, Color color) {
    if (width <= 0 || height <= 0)
        return;
    batch_.Flush();
    const Color c = Shown(color);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, framebufferHeight - y - height, width, height);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// One corner: `uv` across the quad or mesh, mapped into where `image` lies (no image: the white of the
// atlas); `normal` for shading per pixel, none: shaded already.
void GlResources::Push(const Vector3& p, Vector2 uv, const Image& image, Color color, const Vector3* normal) {
    const Vector3 n = normal ? *normal : toCamera_;
    const Color c = Shown(color);
    GlBatch::Vertex v{{p.x, p.y, p.z}, {0, 0}, {c.r, c.g, c.b, c.a}, 0, {n.x, n.y, n.z}};
    if (image) {
        v.uv[0] = image.uv[0] + uv.x * image.uv[2];
        v.uv[1] = image.uv[1] + uv.y * image.uv[3];
        v.layer = static_cast<float>(image.layer);
    } else {
        // The middle of the white picture: however the batch is drawn, the colour comes out as it is.
        v.uv[0] = white_.uv[0] + white_.uv[2] / 2;
        v.uv[1] = white_.uv[1] + white_.uv[3] / 2;
        v.layer = static_cast<float>(white_.layer);
    }
    batch_.vertices().push_back(v);
}

void GlResources::AddQuad(const GlBatch::State& state, const Matrix4x4& model, Color color,
                          const Image& image, bool large) {
    Need(state, image, large);
    static constexpr float kCorners[4][4] = {
        {-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 1, 1}, {0.5f, 0.5f, 1, 0}, {-0.5f, 0.5f, 0, 0}};
    const std::uint32_t first = batch_.Reserve(4);
    for (const auto& c : kCorners)
        Push(model.MultiplyPoint3x4({c[0], c[1], 0}), {c[2], c[3]}, image, color, nullptr);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        batch_.indices().push_back(first + i);
    ++quadsDrawn;
}

void GlResources::AddPolygon(const GlBatch::State& state, const Vector2* corners, const Vector2* uv,
                             int count, Color color, const Image& image, bool large) {
    if (count < 3)
        return;
    Need(state, image, large);
    const std::uint32_t first = batch_.Reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        Push({corners[i].x, corners[i].y, 0}, uv[i], image, color, nullptr);
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(count); ++i)
        for (std::uint32_t k : {0u, i, i + 1})
            batch_.indices().push_back(first + k);
}

float GlResources::Light(Vector3 n) const {
    const float facing = std::abs(Dot(n, toCamera_));
    const float top = std::max(n.y, 0.0f);
    return std::clamp(0.55f + 0.45f * facing + 0.2f * top * (1 - facing), 0.0f, 1.0f);
}

bool GlResources::FillsView(const Mesh& mesh, const Matrix4x4& model, Color color, Color& shown) const {
    if (!mesh.convex)
        return false;
    const Matrix4x4 mvp = viewProj_ * model;
    // The front faces of a convex solid overlap nowhere on screen: where the view's four corners all lie in
    // one flat face (its triangles of one normal), the view shows that face alone, in its one light.
    bool corners[4] = {false, false, false, false};
    bool found = false;
    Vector3 face{};
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            float x[3], y[3], z[3];
            const Mesh::Vertex* v[3];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = mesh.indices[i + static_cast<std::size_t>(k)];
                if (index >= mesh.vertices.size())
                    return false;
                v[k] = &mesh.vertices[index];
                const Vector3 p = v[k]->position;
                const Vector3 c = mvp.MultiplyPoint3x4(p);
                const float w = mvp.at(3, 0) * p.x + mvp.at(3, 1) * p.y + mvp.at(3, 2) * p.z + mvp.at(3, 3);
                if (w <= 1e-6f)
                    return false;  // behind the eye
                x[k] = c.x / w;
                y[k] = c.y / w;
                z[k] = c.z / w;
            }
            const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
            if (area <= 0)
                continue;  // turned away, or edge-on
            const Vector3 n = Unit(Direction(model, v[0]->normal));
            if (found && Dot(n, face) <= 0.99999f)
                continue;  // another face
            static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            bool inside[4];
            bool cut = false;
            for (int c = 0; c < 4; ++c) {
                float weight[3];
                inside[c] = true;
                for (int k = 0; k < 3; ++k) {
                    const int j = (k + 1) % 3, o = (k + 2) % 3;
                    weight[o] =
                        (x[j] - x[k]) * (kCorners[c][1] - y[k]) - (y[j] - y[k]) * (kCorners[c][0] - x[k]);
                    inside[c] = inside[c] && weight[o] >= 0;
                }
                // The face's depth at the corner, as the rasteriser finds it: beyond the near or far plane,
                // the face leaves a hole there.
                const float depth = (weight[0] * z[0] + weight[1] * z[1] + weight[2] * z[2]) / area;
                cut = cut || (inside[c] && (depth < -1 || depth > 1));
            }
            if (!found) {
                // The first pass looks for the face under the first corner.
                if (pass == 0 && inside[0]) {
                    found = true;
                    face = n;
                }
                continue;
            }
            if (pass == 0)
                continue;
            for (int k = 1; k < 3; ++k)
                if (Dot(Unit(Direction(model, v[k]->normal)), face) <= 0.99999f)
                    return false;  // curved: shaded per pixel
            if (cut)
                return false;
            for (int c = 0; c < 4; ++c)
                corners[c] = corners[c] || inside[c];
        }
    if (!(corners[0] && corners[1] && corners[2] && corners[3]))
        return false;
    const float light = Light(face);
    shown = Shown({color.r * light, color.g * light, color.b * light, color.a});
    return true;
}

void GlResources::AddMeshPart(const GlBatch::State& state, const Mesh& mesh, std::uint32_t first,
                              std::uint32_t count, const Matrix4x4& model, Color color, const Image& image,
                              bool cull) {
    Need(state, image, false);
    const Matrix4x4 mvp = viewProj_ * model;
    const std::uint32_t end =
        std::min<std::uint32_t>(first + count, static_cast<std::uint32_t>(mesh.indices.size()));
    batch_.Reserve(end - first);
    // Under a guarded cover a depth-tested triangle fails the test at every pixel: it is left out before
    // the driver sets it up and bins it.
    const bool guarding = guarded_ && state.depthTest;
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
        if (cull || guarding) {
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
            // The triangle's turn on screen, as GL would cull it: counter-clockwise faces the viewer.
            if (cull && inFront && (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]) <= 0)
                continue;
            if (guarding && inFront && UnderCover(x, y))
                continue;
        }
        // A flat triangle (one normal at its three corners) is shaded here, once; a curved one per pixel.
        Vector3 n[3];
        for (int k = 0; k < 3; ++k)
            n[k] = Unit(Direction(model, v[k]->normal));
        const bool flat = Dot(n[0], n[1]) > 0.99999f && Dot(n[0], n[2]) > 0.99999f;
        const float light = flat ? Light(n[0]) : 1.0f;
        const Color shaded{color.r * light, color.g * light, color.b * light, color.a};
        if (!flat)
            batch_.MarkLit();
        const std::uint32_t base = batch_.Reserve(3);
        for (int k = 0; k < 3; ++k) {
            Push(model.MultiplyPoint3x4(v[k]->position), v[k]->uv, image, flat ? shaded : color,
                 flat ? nullptr : &n[k]);
            batch_.indices().push_back(base + static_cast<std::uint32_t>(k));
        }
    }
    ++quadsDrawn;
}

}  // namespace wp::desktop
