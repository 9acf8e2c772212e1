#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include "platform/Engine.h"
#include "platform/audio/Sound.h"

namespace {

constexpr int kBlock = 2048;  // samples a callback mixes: about 46 ms

// clang-format off
// 1 when the page can make sound. The context is made at the player's first touch, click or key (a page may
// not start one before); its processor asks the mixer for every block on the page's thread.
EM_JS(int, wp_audio_open, (void* audio, int rate, int block, float* buffer), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    Module.wpAudio = null;
    var start = function() {
        if (Module.wpAudio) {
            if (Module.wpAudio.context.state != 'running' && !Module.wpAudioPaused) Module.wpAudio.context.resume();
            return;
        }
        var ctx;
        try { ctx = new Context({sampleRate: rate}); } catch (e) {
            try { ctx = new Context(); } catch (e2) { return; }
        }
        var node = ctx.createScriptProcessor(block, 0, 1);
        node.onaudioprocess = function(event) {
            var out = event.outputBuffer.getChannelData(0);
            Module._wp_audio_fill(audio, buffer, out.length);
            out.set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length));
        };
        node.connect(ctx.destination);
        Module.wpAudio = {context: ctx, node: node};
    };
    Module.wpAudioStart = start;
    ['pointerdown', 'touchend', 'keydown'].forEach(function(name) {
        window.addEventListener(name, start, {capture: true, passive: true});
    });
    return 1;
});

EM_JS(void, wp_audio_pause, (int paused), {
    if (!Module.wpAudio) return;
    Module.wpAudioPaused = !!paused;
    if (paused) Module.wpAudio.context.suspend(); else Module.wpAudio.context.resume();
});

EM_JS(void, wp_audio_close, (), {
    ['pointerdown', 'touchend', 'keydown'].forEach(function(name) {
        window.removeEventListener(name, Module.wpAudioStart, {capture: true});
    });
    if (!Module.wpAudio) return;
    Module.wpAudio.node.onaudioprocess = null;
    Module.wpAudio.node.disconnect();
    Module.wpAudio.context.close();
    Module.wpAudio = null;
});
// clang-format on

float blockBuffer[kBlock * 2];  // the processor's block, written by the mixer and copied out at once

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void wp_audio_fill(void* audio, float* out, int count) {
    if (count > kBlock * 2)
        count = kBlock * 2;
    static_cast<wp::web::WebAudio*>(audio)->Fill(out, count);
}

namespace wp::web {

WebAudio::WebAudio(Engine& engine) : engine_(engine) {
    open_ = wp_audio_open(this, Sound::kSampleRate, kBlock, blockBuffer) != 0;
    if (!open_) {
        engine_.log.Warning("Audio: this browser has no Web Audio; no sound");
        return;
    }
    mixer_.SetMasterVolume(engine_.settings.volume);
}

WebAudio::~WebAudio() {
    if (open_)
        wp_audio_close();
}

void WebAudio::SetPaused(bool paused) {
    if (!open_ || paused == paused_)
        return;
    paused_ = paused;
    wp_audio_pause(paused ? 1 : 0);
}

void WebAudio::Update() {
    feed_.Update(engine_, open_ ? &mixer_ : nullptr);
}

}  // namespace wp::web
