#pragma once
// The one seedable random source of a world. The same seed gives the same sequence on every
// machine (the distributions are our own, not the standard library's).
#include <cstdint>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 5489u) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float in [min, max].
    float Range(float min, float max);
    // The whole state: a source set to a state it had goes on exactly as it went then.
    std::uint64_t State() const { return state_; }
    void SetState(std::uint64_t state) { state_ = state != 0 ? state : 0x2545F4914F6CDD1Dull; }

  private:
    std::uint64_t state_ = 0;
};

class Random {
  public:
    static void InitState(std::uint64_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
};

}  // namespace engine
