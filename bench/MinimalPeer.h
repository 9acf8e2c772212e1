// The minimal peer the render and start-up benchmarks measure the game against: one shader, one quad, one
// texture, and `count` draws of it over a cleared window. Needs a current OpenGL 3.3 context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace wp::bench {

// Times the least work a textured quad can cost. The constructor builds the program, the vertex
// array and the texture once, and Draw binds them again on every call, so other code may use the
// same context in between. The destructor deletes them by name, so the context must still be
// current when the object goes.
class Peer {
public:
    Peer() {
        // aPos runs from 0 to 1 and doubles as the texture coordinate; uRect holds a corner in xy
        // and a size in zw, in clip space.
        const char* vs =
            "#version 330 core\nlayout(location=0) in vec2 aPos;\nuniform vec4 uRect;\nout vec2 vUv;\n"
            "void main(){ vUv = aPos; gl_Position = vec4(uRect.xy + aPos * uRect.zw, 0.0, 1.0); }\n";
        const char* fs =
            "#version 330 core\nin vec2 vUv;\nuniform sampler2D uTex;\nout vec4 outColor;\n"
            "void main(){ outColor = texture(uTex, vUv); }\n";
        program_ = glCreateProgram();
        for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint sh = glCreateShader(kind);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            glAttachShader(program_, sh);
            // Only marks the shader: it lives on while attached and goes with the program.
            glDeleteShader(sh);
        }
        glLinkProgram(program_);
        uRect_ = glGetUniformLocation(program_, "uRect");
        const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        std::vector<std::uint32_t> px(128 * 128);
        // Scatters the colours and forces alpha to 255: i = 1 gives 0xFF9E3779.
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // The default minifying filter wants mipmaps; with level 0 alone the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    ~Peer() {
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    // `count` card-sized quads in rows over a `width` × `height` window, blended as the game's pictures are.
    void Draw(int count, int width, int height) {
        glViewport(0, 0, width, height);
        glClearColor(0.9f, 0.9f, 0.85f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        // uTex is never set, so it keeps its initial value, unit 0.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (int i = 0; i < count; ++i) {
            // Five columns by six rows: i = 7 lands in column 2, row 1, at (-0.18, -0.6). From i =
            // 30 on, quads cover the earlier ones.
            float x = -0.9f + 0.36f * static_cast<float>(i % 5),
                  y = -0.9f + 0.3f * static_cast<float>(i / 5 % 6);
            glUniform4f(uRect_, x, y, 0.3f, 0.25f);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glDisable(GL_BLEND);
    }

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    GLint uRect_ = -1;
};

}  // namespace wp::bench
