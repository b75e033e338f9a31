#pragma once

#include <cstdint>
#include <random>

namespace engine {

class World;

// The world's one source of randomness. Everything random in a run draws from it, so a run with
// the same seed and the same frames gives the same result. A world service.
class Random {
public:
    explicit Random(World& world);

    // Starts the sequence again from a seed.
    void Seed(std::uint64_t seed);
    // The seed the sequence started from.
    std::uint64_t CurrentSeed() const { return seed_; }
    // A uniform float in [min, max], both ends possible.
    float Range(float min, float max);
    // A uniform integer in [min, max), or min when the range is empty.
    int Range(int min, int max);
    // A uniform float in [0, 1], both ends possible.
    float Value();

    // The seed a world starts with.
    static constexpr std::uint64_t kDefaultSeed = 20261222;

private:
    std::uint64_t seed_ = kDefaultSeed;
    std::mt19937_64 engine_{kDefaultSeed};
};

}  // namespace engine
