#pragma once
// The lane rules of the fight on plain arrays, with no engine underneath: the yardstick the
// engine's fight step is measured against. Each step moves every horse that may move (as one
// physics step does), then settles meetings by damage, lets the winner run on and scores the horses
// that reach the far end (as one logic step does), and writes the numbers into label buffers.
#include <array>
#include <cstdint>

namespace bench {

inline constexpr int kKernelLanes = 5;

struct KernelHorse {
    bool present = false;
    std::int32_t baseDamage = 0, baseSpeed = 0;
    std::int32_t score = 1;
    bool passesThrough = false;  // the lady, who never meets her opponent
};

// The board at the start of a fight: per lane the two start points and the two horses.
struct KernelSetup {
    std::array<float, kKernelLanes> left{}, right{};
    std::array<std::array<KernelHorse, 2>, kKernelLanes> horses{};  // [lane][0 = A, 1 = B]
    float dt = 0.02f;
};

struct KernelResult {
    int steps = 0;
    int scoreA = 0, scoreB = 0;
};

class FightKernel {
  public:
    void Reset(const KernelSetup& setup);
    // One step; false once every lane has ended.
    bool Step();
    KernelResult result() const { return {steps_, score_[0], score_[1]}; }
    // Plays a whole fight from `setup`.
    static KernelResult Play(const KernelSetup& setup, int maxSteps = 100000);

  private:
    static constexpr int kHorses = kKernelLanes * 2;
    // Structure of arrays, horse h = lane * 2 + side.
    std::array<float, kHorses> x_{}, start_{}, dir_{};
    std::array<std::int32_t, kHorses> damage_{}, speed_{}, baseDamage_{}, baseSpeed_{}, points_{};
    std::array<std::uint8_t, kHorses> present_{}, dead_{}, arrived_{}, through_{};
    std::array<std::array<char, 12>, kHorses> damageLabel_{}, speedLabel_{};
    std::array<float, kKernelLanes> length_{};
    std::array<std::uint8_t, kKernelLanes> stalemate_{}, won_{};
    float dt_ = 0.02f;
    int steps_ = 0;
    std::array<int, 2> score_{};
};

}  // namespace bench
