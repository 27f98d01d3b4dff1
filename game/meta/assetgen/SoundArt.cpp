// The game's two sound clips, synthesised: clip 1, a coin (a bright
// two-note chime), and clip 2, a landing or failure (a short low thunk).
// Both are 16-bit mono, under 0.4 s, peak at 0.8 of full scale, with short
// fades at both ends so they start and stop without a click.

#include "game/meta/assetgen/AssetGenerator.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

std::vector<int16_t> finish(std::vector<float> s, float peak) {
    const float fadeIn = 0.003f * kRate, fadeOut = 0.02f * kRate;
    const float n = float(s.size());
    float top = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i);
        s[i] *= std::min({1.f, t / fadeIn, (n - 1 - t) / fadeOut});
        top = std::max(top, std::abs(s[i]));
    }
    std::vector<int16_t> out(s.size());
    const float gain = top > 0 ? peak / top : 0.f;
    for (size_t i = 0; i < s.size(); ++i) out[i] = int16_t(std::lround(s[i] * gain * 32767.f));
    return out;
}

std::vector<int16_t> coinChime() {
    const float length = 0.32f, second = 0.07f;  // the second note starts here
    std::vector<float> s(size_t(length * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        auto note = [t](float freq, float start) {
            if (t < start) return 0.f;
            const float u = t - start;
            return std::exp(-u * 11.f) *
                   (std::sin(kTau * freq * u) + 0.35f * std::sin(kTau * freq * 2.f * u) +
                    0.12f * std::sin(kTau * freq * 3.f * u));
        };
        s[i] = 0.8f * note(987.77f, 0.f) + note(1318.51f, second);  // B5 then E6
    }
    return finish(std::move(s), 0.8f);
}

std::vector<int16_t> thunk() {
    const float length = 0.22f;
    std::vector<float> s(size_t(length * kRate));
    uint32_t noise = 12345u;  // a fixed seed: the same clip every build
    float low = 0, phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float freq = 55.f + 130.f * std::exp(-t * 30.f);  // a falling knock
        phase += kTau * freq / kRate;
        noise = noise * 1664525u + 1013904223u;
        const float white = float(noise >> 8) / float(1 << 24) * 2.f - 1.f;
        low += 0.08f * (white - low);  // a dull, low-passed click of wood
        s[i] = std::exp(-t * 22.f) * std::sin(phase) + 1.5f * std::exp(-t * 90.f) * low;
    }
    return finish(std::move(s), 0.8f);
}

}  // namespace

void addSounds(AssetSink& sink) {
    sink.wav("Sounds/Clip1", coinChime(), kRate);
    sink.wav("Sounds/Clip2", thunk(), kRate);
}

}  // namespace art
