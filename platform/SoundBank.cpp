/*
 * Builds every sound effect from sine tones and noise, and picks one for a clip by words in its
 * name. Make layers tones and noise into one Synth buffer, each at its own start time, and Done
 * turns the sum into finished samples. The constructor does this once per effect, so later lookups
 * only index an array. The noise starts from a fixed seed, so the same rate gives the same samples
 * on each run.
 */
#include "platform/SoundBank.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace platform {
namespace {

// Adds to a buffer; grows it as needed.
class Synth {
public:
    explicit Synth(int rate) : rate_(static_cast<float>(rate)) {}

    // A tone gliding from one frequency to another with a plucked envelope. `bright` mixes in
    // odd harmonics (0 pure sine, 1 square-ish).
    void Tone(float start, float seconds, float fromHz, float toHz, float volume,
              float bright = 0.f, float attack = 0.005f) {
        const int first = static_cast<int>(start * rate_);
        const int count = static_cast<int>(seconds * rate_);
        // Layers are added to what is there, so they may overlap and come in any order; the buffer
        // ends with the latest one.
        Grow(first + count);
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / rate_;
            const float hz = fromHz + (toHz - fromHz) * (t / seconds);
            // The phase is summed step by step because the frequency changes: multiplying the
            // current frequency by the time would bend the glide to a wrong pitch. It is a double
            // so that many small steps don't drift.
            phase += glm::two_pi<double>() * hz / rate_;
            const auto p = static_cast<float>(phase);
            const float wave =
                std::sin(p) + bright * (std::sin(3.f * p) / 3.f + std::sin(5.f * p) / 5.f);
            // Rises linearly over `attack` seconds while decaying to about 2% (e to the -4) at the
            // end. The default attack of 0.005 s takes about 220 samples at 44100 Hz.
            const float envelope = std::min(1.f, t / attack) * std::exp(-4.f * t / seconds);
            samples_[static_cast<std::size_t>(first + i)] += volume * wave * envelope;
        }
    }
    // A burst of noise that fades out, low-passed by `smooth` (0 harsh, close to 1 dull).
    void Noise(float start, float seconds, float volume, float smooth) {
        const int first = static_cast<int>(start * rate_);
        const int count = static_cast<int>(seconds * rate_);
        Grow(first + count);
        std::uint32_t state = 0x9E3779B9u;
        float last = 0;
        for (int i = 0; i < count; ++i) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits give 0 to 16777215, which maps to -1 up to just below 1. The low
            // bits of such a generator repeat quickly and are dropped.
            const float white = static_cast<float>(state >> 8) / 8388608.f - 1.f;
            // Each sample keeps the `smooth` share of the previous one: at 0.85 only 15% is new
            // noise, which removes the hiss. `smooth` must stay below 1, or nothing is heard.
            last = last * smooth + white * (1.f - smooth);
            const float t = static_cast<float>(i) / static_cast<float>(count);
            // The squared fade leaves a quarter of the volume halfway through.
            samples_[static_cast<std::size_t>(first + i)] += volume * last * (1.f - t) * (1.f - t);
        }
    }
    // The samples, kept inside -1 to 1 with a short fade at the end against clicks.
    std::vector<float> Done() {
        // Runs backwards from the last sample, which becomes 0, over at most 64 samples, about 1.5
        // ms at 44100 Hz. An empty buffer skips it.
        const std::size_t fade = std::min<std::size_t>(samples_.size(), 64);
        for (std::size_t i = 0; i < fade; ++i)
            samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        // Layers can add up past 1; tanh bends peaks smoothly instead of cutting them, and also
        // lowers loud samples, 1 to about 0.76.
        for (float& s : samples_)
            s = std::tanh(s);
        // Hands the buffer over without a copy and leaves the synth empty, so this is the last
        // call on it.
        return std::move(samples_);
    }

private:
    void Grow(int size) {
        if (static_cast<int>(samples_.size()) < size)
            samples_.resize(static_cast<std::size_t>(size), 0.f);
    }

    float rate_;
    std::vector<float> samples_;
};

// Equal temperament: 0 gives 440 Hz, 12 gives 880 and 3 about 523.
float Note(int semitonesFromA4) {
    return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f);
}

std::vector<float> Make(SoundBank::Effect effect, int rate) {
    Synth s(rate);
    switch (effect) {
        case SoundBank::Effect::Place:
            s.Tone(0.f, 0.16f, 170.f, 70.f, 0.8f);
            s.Noise(0.f, 0.06f, 0.25f, 0.85f);
            break;
        case SoundBank::Effect::Merge:
            // Four notes 55 ms apart, at 3, 7, 11 and 15 semitones, each long enough to ring over
            // the next. The last ends at 0.415 s, just after the rising sweep below.
            for (int i = 0; i < 4; ++i)
                s.Tone(0.055f * static_cast<float>(i), 0.25f, Note(3 + 4 * i), Note(3 + 4 * i),
                       0.32f, 0.2f);
            s.Tone(0.f, 0.4f, 300.f, 900.f, 0.12f);
            break;
        case SoundBank::Effect::Hit:
            s.Noise(0.f, 0.09f, 0.6f, 0.6f);
            s.Tone(0.f, 0.1f, 220.f, 110.f, 0.45f, 0.6f);
            break;
        case SoundBank::Effect::Shot:
            s.Tone(0.f, 0.16f, 950.f, 280.f, 0.35f, 0.4f);
            s.Noise(0.f, 0.05f, 0.15f, 0.4f);
            break;
        // Rising notes start every 0.14 s but last 0.22 s, so they overlap. The final one starts
        // at 0.42 s and rings until 1.32 s, and each is doubled more quietly an octave lower.
        case SoundBank::Effect::Win: {
            const std::initializer_list<int> notes{3, 7, 10, 15};
            float at = 0.f;
            for (int n : notes) {
                const bool last = n == 15;
                s.Tone(at, last ? 0.9f : 0.22f, Note(n), Note(n), 0.35f, 0.35f);
                s.Tone(at, last ? 0.9f : 0.22f, Note(n - 12), Note(n - 12), 0.15f);
                at += 0.14f;
            }
            break;
        }
        // Three falling notes; the last is held longest and sags by 6%, from about 262 to 246 Hz.
        case SoundBank::Effect::Lose: {
            const std::initializer_list<int> notes{-2, -5, -9};
            float at = 0.f;
            for (int n : notes) {
                s.Tone(at, n == -9 ? 0.8f : 0.3f, Note(n), Note(n) * (n == -9 ? 0.94f : 1.f), 0.35f,
                       0.5f);
                at += 0.25f;
            }
            break;
        }
        case SoundBank::Effect::Click:
            s.Tone(0.f, 0.04f, 1400.f, 1100.f, 0.35f, 0.3f, 0.001f);
            break;
        case SoundBank::Effect::WheelTick:
            s.Tone(0.f, 0.02f, 2600.f, 2400.f, 0.25f, 0.5f, 0.0005f);
            // The attack is far below the default, which would take up a quarter of this 20 ms
            // sound.
            break;
        case SoundBank::Effect::Purchase:
            // Two bright coin pings, the second a fourth higher.
            s.Tone(0.f, 0.18f, Note(27), Note(27), 0.3f, 0.25f, 0.001f);
            s.Tone(0.07f, 0.28f, Note(32), Note(32), 0.3f, 0.25f, 0.001f);
            s.Noise(0.f, 0.03f, 0.08f, 0.2f);
            break;
    }
    return s.Done();
}

// Matches anywhere inside the name, so "place" also finds "placed". The words must be lower case,
// as ForClip lowers the name first.
bool Says(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

}  // namespace

SoundBank::SoundBank(int sampleRate) : sampleRate_(sampleRate) {
    // The effect's enum value is its index here and in Samples, so kEffectCount has to match the
    // number of enumerators, which must stay numbered from 0 without gaps.
    for (int i = 0; i < kEffectCount; ++i)
        samples_[static_cast<std::size_t>(i)] = Make(static_cast<Effect>(i), sampleRate);
}

SoundBank::Effect SoundBank::ForClip(std::string_view clipName) {
    std::string name(clipName);
    // Characters go through unsigned char because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first group that matches wins, so the order of these tests decides names with several
    // words: "coin_drop" sounds as Purchase, not Place, and "merge_hit" as Merge, not Hit.
    if (Says(name, {"won", "win", "victory"}))
        return Effect::Win;
    if (Says(name, {"lost", "lose", "defeat"}))
        return Effect::Lose;
    if (Says(name, {"purchase", "buy", "coin"}))
        return Effect::Purchase;
    if (Says(name, {"merge", "upgrade"}))
        return Effect::Merge;
    if (Says(name, {"place", "land", "drop"}))
        return Effect::Place;
    if (Says(name, {"tick", "wheel", "spin"}))
        return Effect::WheelTick;
    if (Says(name, {"shot", "shoot", "fire", "launch"}))
        return Effect::Shot;
    if (Says(name, {"hit", "impact", "damage"}))
        return Effect::Hit;
    return Effect::Click;
}

}  // namespace platform
