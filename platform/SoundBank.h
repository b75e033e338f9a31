#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace platform {

// The game's short sound effects, synthesised once at start-up (no sound files are shipped):
// mono samples at the bank's rate, each a few tones, sweeps and noise with quick envelopes.
class SoundBank {
public:
    // The effects the game plays.
    enum class Effect { Place, Merge, Hit, Shot, Win, Lose, Click, WheelTick, Purchase };
    static constexpr int kEffectCount = 9;

    // Makes every effect at a sample rate (samples per second).
    explicit SoundBank(int sampleRate);

    // The samples of an effect, -1 to 1.
    const std::vector<float>& Samples(Effect effect) const {
        return samples_[static_cast<std::size_t>(effect)];
    }
    int SampleRate() const { return sampleRate_; }
    // The effect a clip name stands for: by the words in it ("placed", "sfx_fight_won", "hit",
    // "shot", "click", "wheel_tick", "purchase" ...); a name that says nothing known sounds as a
    // click.
    static Effect ForClip(std::string_view clipName);

private:
    int sampleRate_;
    std::array<std::vector<float>, kEffectCount> samples_;
};

}  // namespace platform
