// Reads what SDL's disk audio driver wrote while level 1 was played (mono 32-bit floats at 44.1 kHz) and
// checks that it holds sound where the player hears it: the memorising turn first, the first tap 2.6 s after
// it, and the fanfare, sounding on for most of a second, when the confetti falls.
//
//   CheckRecording HEARD.raw Parameters.json
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr double kWindow = 0.01;     // seconds a loudness reading covers
constexpr float kLoud = 0.01f;       // a reading above this is sound
constexpr double kTolerance = 0.25;  // seconds either way: the disk driver keeps the wall clock only roughly

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: CheckRecording HEARD.raw Parameters.json\n");
        return 2;
    }
    std::ifstream raw(argv[1], std::ios::binary | std::ios::ate);
    const auto bytes = raw ? static_cast<std::size_t>(raw.tellg()) : 0;
    raw.seekg(0);
    std::vector<float> samples(bytes / sizeof(float), 0);
    raw.read(reinterpret_cast<char*>(samples.data()),
             static_cast<std::streamsize>(samples.size() * sizeof(float)));
    const nlohmann::json p = nlohmann::json::parse(std::ifstream(argv[2]), nullptr, false);
    if (samples.empty() || p.is_discarded()) {
        std::fprintf(stderr, "no recording or no tuning record\n");
        return 1;
    }
    auto seconds = [&](const char* key) { return p.value(key, 0.0); };

    // Loudness per window, and the moments sound starts after a tenth of a second of quiet.
    const std::size_t window = static_cast<std::size_t>(kRate * kWindow);
    std::vector<float> loud;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        float peak = 0;
        for (std::size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        loud.push_back(peak);
    }
    std::vector<double> onsets;
    int quiet = 10;
    for (std::size_t i = 0; i < loud.size(); ++i) {
        if (loud[i] > kLoud) {
            if (quiet >= 10)
                onsets.push_back(static_cast<double>(i) * kWindow);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    std::printf("%.1f s recorded, sound starts at:", static_cast<double>(samples.size()) / kRate);
    for (double t : onsets)
        std::printf(" %.2f", t);
    std::printf("\n");
    if (onsets.empty()) {
        std::fprintf(stderr, "the recording is silent\n");
        return 1;
    }
    // Game times of the script: the table turns up after the memorising delay; the first tap at 3.1 s; the
    // last pair at 5.5 s, and the fanfare with the confetti after the pair's flight and the closing scene's
    // delays.
    const double turn = seconds("cardMemoryDelayTime");
    const double tap = 3.1;
    const double fanfare = 5.5 + seconds("cardFlipTime") + seconds("cardMoveToUnionTime") +
                           seconds("cardUnionTime") + seconds("cardMoveToPlayerTime") +
                           seconds("completeMoveCameraDelayTime") + seconds("completeConfettieDelayTime");
    const double t0 = onsets.front() - turn;  // where game time 0 lies in the recording
    auto startsNear = [&](double gameTime) {
        for (double t : onsets)
            if (std::fabs(t - (t0 + gameTime)) <= kTolerance)
                return t;
        return -1.0;
    };
    int failures = 0;
    if (startsNear(tap) < 0) {
        std::fprintf(stderr, "no sound at the tap (%.2f s)\n", t0 + tap);
        ++failures;
    }
    const double f = startsNear(fanfare);
    if (f < 0) {
        std::fprintf(stderr, "no sound at the completion (%.2f s)\n", t0 + fanfare);
        ++failures;
    } else {
        // The fanfare holds on: most of its first second is sound.
        std::size_t first = static_cast<std::size_t>(f / kWindow), sounding = 0;
        for (std::size_t i = first; i < first + 100 && i < loud.size(); ++i)
            sounding += loud[i] > kLoud / 2 ? 1 : 0;
        if (sounding < 70) {
            std::fprintf(stderr, "the completion's sound is only %zu0 ms of its first second\n", sounding);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
