/*
 * Turns one 64-bit state into integers and floats. Seeding scrambles the seed into a nonzero
 * state, and both ranges draw from the same stream through NextU32, so the order and kind of calls
 * decide what later calls return.
 */
#include "engine/Random.h"

namespace engine {

// splitmix64 seeds a xorshift-style generator; both fixed, so a seed replays everywhere.
void RandomSource::Seed(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = z ^ (z >> 31);
    // The shifts and xors of NextU32 map zero to zero, so a zero state would give 0 forever.
    if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

std::uint32_t RandomSource::NextU32() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so a low half of 0 to 3 is drawn again. The
        // threshold is below span, which lets the outer test skip the division for most draws.
        auto threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float RandomSource::Range(float min, float max) {
    // 24 random bits over [0, 1], both ends included.
    float unit = static_cast<float>(NextU32() >> 8) / 16777215.0f;
    return min + (max - min) * unit;
}

}  // namespace engine
