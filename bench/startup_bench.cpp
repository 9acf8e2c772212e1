// Start-up to the first frame: the desktop game, started offscreen with a script that only waits, against a
// minimal peer (this program with --peer: an SDL2 window, an OpenGL 3.3 context, one texture, textured quads,
// one frame). Both tell their own first-frame time from the start of main; every iteration starts each once.
// The game's art cache folder is kept across iterations (a warm start) and filled before the first.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/TempFolder.h"

namespace {

using Wall = std::chrono::steady_clock;

// The peer's whole life: window, context, a texture, 60 quads, one swap; prints its first-frame time.
int Peer(Wall::time_point started) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    const char* vs =
        "#version 330 core\nlayout(location=0) in vec2 aPos;\nuniform vec4 uRect;\nout vec2 vUv;\n"
        "void main(){ vUv = aPos; gl_Position = vec4(uRect.xy + aPos * uRect.zw, 0.0, 1.0); }\n";
    const char* fs =
        "#version 330 core\nin vec2 vUv;\nuniform sampler2D uTex;\nout vec4 outColor;\n"
        "void main(){ outColor = texture(uTex, vUv); }\n";
    GLuint program = glCreateProgram();
    for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        GLuint sh = glCreateShader(kind);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        glAttachShader(program, sh);
    }
    glLinkProgram(program);
    const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    GLuint vao = 0, vbo = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<std::uint32_t> px(256 * 256, 0xFF3366CCu);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glViewport(0, 0, 720, 1280);
    glClearColor(0.9f, 0.9f, 0.85f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    GLint rect = glGetUniformLocation(program, "uRect");
    for (int i = 0; i < 60; ++i) {
        glUniform4f(rect, -0.9f + 0.36f * static_cast<float>(i % 5),
                    -0.9f + 0.3f * static_cast<float>(i / 5 % 6), 0.3f, 0.25f);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    SDL_GL_SwapWindow(window);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now() - started).count();
    std::printf("First frame drawn %lld ms after start\n", static_cast<long long>(ms));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::string self;  // this program, for the peer runs

// Runs `command` and returns the milliseconds of its "First frame drawn N ms" line; < 0 when there is none.
double FirstFrameMs(const std::string& command) {
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out)
        return -1;
    double ms = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out))
        if (const char* at = std::strstr(line, "First frame drawn "))
            ms = std::strtod(at + std::strlen("First frame drawn "), nullptr);
    pclose(out);
    return ms;
}

void BM_StartUp(benchmark::State& state) {
    wp::TempFolder dir("wardrobe-pairs-startup");
    const std::string cache = (dir.path() / "cache").string(), script = (dir.path() / "wait.play").string();
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("wait 0.1\n", f);
        std::fclose(f);
    }
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='" + cache + "' ";
    int run = 0;
    auto game = [&] {
        const std::string data = (dir.path() / ("data" + std::to_string(run++))).string();
        return FirstFrameMs(env + "'" WP_GAME_PROGRAM "' --data-dir '" + data + "' --script '" + script +
                            "'");
    };
    if (game() < 0) {  // paints the art and fills the cache
        state.SkipWithError("the game printed no first-frame time");
        return;
    }
    double gameMs = 0, peerMs = 0;
    for (auto _ : state) {
        gameMs += game();
        peerMs += FirstFrameMs(env + "'" + self + "' --peer");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = gameMs / n;
    state.counters["peer_first_frame_ms"] = peerMs / n;
    state.counters["ratio"] = gameMs / peerMs;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    const Wall::time_point started = Wall::now();
    if (argc > 1 && std::strcmp(argv[1], "--peer") == 0)
        return Peer(started);
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
