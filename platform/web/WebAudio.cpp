#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include "platform/Engine.h"
#include "platform/audio/Sound.h"

namespace {

// Samples the fallback's processor asks for at a time: about 46 ms.
constexpr int kBlock = 2048;
// Samples the page sends the worklet at a time (about 23 ms); kept queued there: about 93 ms, what the
// fallback holds, growing up to about 186 ms where blocks come late.
constexpr int kWorkletBlock = 1024;
constexpr int kWorkletAhead = 4096;
constexpr int kWorkletMostAhead = 8192;

// clang-format off
// 1 when the page can make sound. The context is made at the player's first touch, click or key (a page may
// not start one before). The mixer runs on the page's thread: it fills blocks that an audio worklet plays on
// the audio thread, kept `ahead` samples in advance (the worklet hands every block back as it finishes it,
// and that asks for the next). A page whose thread is too busy to keep up (a slow phone) keeps one block
// more in advance at every late block, up to `mostAhead`: a little more delay rather than gaps. Where there
// is no audio worklet (an older browser, a page not served over a secure connection), a script processor
// asks for every block itself.
EM_JS(int, wp_audio_open,
      (void* audio, int rate, int block, int workletBlock, int ahead, int mostAhead, float* buffer), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    Module.wpAudio = null;
    var mix = function(count) {
        Module._wp_audio_fill(audio, buffer, count);
        return HEAPF32.subarray(buffer >> 2, (buffer >> 2) + count);
    };
    var scriptProcessor = function(sound) {
        var node = sound.context.createScriptProcessor(block, 0, 1);
        node.onaudioprocess = function(event) {
            var out = event.outputBuffer.getChannelData(0);
            out.set(mix(out.length));
            sound.played += out.length;
        };
        node.connect(sound.context.destination);
        sound.node = node;
        sound.kind = 'script-processor';
    };
    // Plays the blocks it is sent, in order; silence only when none is there (counted, after the first).
    var processor = "class Feed extends AudioWorkletProcessor {" +
        "constructor() { super(); this.queue = []; this.at = 0; this.fed = false; this.gaps = 0;" +
        "  this.port.onmessage = (e) => { this.queue.push(e.data); this.fed = true; }; }" +
        "process(inputs, outputs) { const out = outputs[0][0]; if (!out) return true; let i = 0;" +
        "  while (i < out.length && this.queue.length) { const b = this.queue[0];" +
        "    const n = Math.min(out.length - i, b.length - this.at);" +
        "    out.set(b.subarray(this.at, this.at + n), i); i += n; this.at += n;" +
        "    if (this.at === b.length) { this.queue.shift(); this.at = 0;" +
        "      this.port.postMessage({block: b, gaps: this.gaps}, [b.buffer]); } }" +
        "  if (i < out.length) { out.fill(0, i); if (this.fed) this.gaps++; }" +
        "  return true; } }" +
        "registerProcessor('wardrobe-pairs-feed', Feed);";
    var worklet = function(sound) {
        var url = URL.createObjectURL(new Blob([processor], {type: 'text/javascript'}));
        return sound.context.audioWorklet.addModule(url).then(function() {
            URL.revokeObjectURL(url);
            if (Module.wpAudio !== sound) return;  // closed meanwhile
            var node = new AudioWorkletNode(sound.context, 'wardrobe-pairs-feed',
                                            {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1]});
            var queued = 0, spare = [];
            var send = function() {
                while (queued < ahead) {
                    var b = spare.pop() || new Float32Array(workletBlock);
                    b.set(mix(workletBlock));
                    node.port.postMessage(b, [b.buffer]);
                    queued += workletBlock;
                }
            };
            node.port.onmessage = function(e) {
                queued -= e.data.block.length;
                sound.played += e.data.block.length;
                if (e.data.gaps > sound.gaps) ahead = Math.min(ahead + workletBlock, mostAhead);
                sound.gaps = e.data.gaps;
                sound.ahead = ahead;
                spare.push(e.data.block);
                send();
            };
            send();
            node.connect(sound.context.destination);
            sound.node = node;
            sound.kind = 'worklet';
        });
    };
    var start = function() {
        if (Module.wpAudio) {
            if (Module.wpAudio.context.state != 'running' && !Module.wpAudioPaused) Module.wpAudio.context.resume();
            return;
        }
        var ctx;
        try { ctx = new Context({sampleRate: rate}); } catch (e) {
            try { ctx = new Context(); } catch (e2) { return; }
        }
        // For the page's tests: how it plays, samples played, blocks that came too late.
        var sound = {context: ctx, node: null, kind: 'starting', played: 0, gaps: 0};
        Module.wpAudio = sound;
        if (ctx.audioWorklet && typeof AudioWorkletNode === 'function') {
            worklet(sound).catch(function(e) {
                console.warn('Audio: no audio worklet (' + e + '); the script processor plays instead');
                if (Module.wpAudio === sound) scriptProcessor(sound);
            });
        } else {
            scriptProcessor(sound);
        }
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
    var sound = Module.wpAudio;
    if (!sound) return;
    Module.wpAudio = null;
    if (sound.node) {
        if (sound.node.port) sound.node.port.onmessage = null;
        sound.node.onaudioprocess = null;
        sound.node.disconnect();
    }
    sound.context.close();
});
// clang-format on

float blockBuffer[kBlock * 2];  // a block, written by the mixer and copied out at once

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void wp_audio_fill(void* audio, float* out, int count) {
    if (count > kBlock * 2)
        count = kBlock * 2;
    static_cast<wp::web::WebAudio*>(audio)->Fill(out, count);
}

namespace wp::web {

WebAudio::WebAudio(Engine& engine) : engine_(engine) {
    open_ = wp_audio_open(this, Sound::kSampleRate, kBlock, kWorkletBlock, kWorkletAhead, kWorkletMostAhead,
                          blockBuffer) != 0;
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
