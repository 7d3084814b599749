/*
 * Plays the lane fight on flat arrays. Reset copies the board in, then each Step moves the horses,
 * refreshes numbers and labels, settles meetings and finally counts arrivals. That order matters:
 * a horse killed in a meeting can no longer arrive in the same step. Play repeats Step until every
 * lane has ended or the limit is reached.
 */
#include "FightKernel.h"

#include <charconv>
#include <cmath>

namespace bench {

void FightKernel::Reset(const KernelSetup& setup) {
    *this = FightKernel{};
    dt_ = setup.dt;
    for (int lane = 0; lane < kKernelLanes; ++lane) {
        length_[lane] = setup.right[lane] - setup.left[lane];
        for (int side = 0; side < 2; ++side) {
            const KernelHorse& k = setup.horses[lane][side];
            const int h = lane * 2 + side;
            present_[h] = k.present;
            start_[h] = side == 0 ? setup.left[lane] : setup.right[lane];
            x_[h] = start_[h];
            dir_[h] = side == 0 ? 1.0f : -1.0f;
            baseDamage_[h] = damage_[h] = k.baseDamage;
            baseSpeed_[h] = speed_[h] = k.baseSpeed;
            points_[h] = k.score;
            through_[h] = k.passesThrough;
        }
    }
}

bool FightKernel::Step() {
    ++steps_;
    // Movement (the physics step).
    for (int lane = 0; lane < kKernelLanes; ++lane) {
        if (stalemate_[lane]) continue;
        const float unit = length_[lane] / 20;
        for (int h = lane * 2; h < lane * 2 + 2; ++h) {
            if (!present_[h] || dead_[h] || arrived_[h]) continue;
            // Speed counts twentieths of the lane per second: on a lane 20 long, speed 2 with dt
            // 0.02 moves 0.04 a step, about 500 steps from end to end.
            x_[h] += dir_[h] * ((unit * dt_) * static_cast<float>(speed_[h]));
        }
    }
    // Numbers from the base values (no statuses here), and their labels.
    for (int h = 0; h < kHorses; ++h) {
        if (!present_[h]) continue;
        damage_[h] = baseDamage_[h];
        speed_[h] = baseSpeed_[h];
        // The 12 characters hold the longest 32-bit number, 11 with its sign, and the closing
        // zero.
        auto& d = damageLabel_[h];
        *std::to_chars(d.data(), d.data() + d.size() - 1, damage_[h]).ptr = 0;
        auto& s = speedLabel_[h];
        *std::to_chars(s.data(), s.data() + s.size() - 1, speed_[h]).ptr = 0;
    }
    // Meetings, then arrivals.
    bool over = true;
    for (int lane = 0; lane < kKernelLanes; ++lane) {
        const int a = lane * 2, b = a + 1;
        // A stalemate is tested again in each step without comparing positions, so it would
        // resolve once the damages differ.
        if (present_[a] && present_[b] && !through_[a] && !through_[b] &&
            (stalemate_[lane] || (x_[a] >= x_[b] && !dead_[a] && !dead_[b]))) {
            if (damage_[a] != damage_[b]) {
                dead_[damage_[a] > damage_[b] ? b : a] = 1;
                stalemate_[lane] = 0;
            } else {
                stalemate_[lane] = 1;
            }
        }
        bool arrived = false;
        for (int h = a; h <= b; ++h) {
            if (!present_[h] || dead_[h]) continue;
            // Distance is taken from the horse's own start, so one test serves both directions.
            if (std::abs(x_[h] - start_[h]) < length_[lane]) continue;
            arrived_[h] = 1;
            arrived = true;
            if (!won_[lane]) score_[h - a] += points_[h];
        }
        // Set only after both sides were checked: two horses arriving in the same step both score,
        // a later one does not.
        won_[lane] = arrived;
        over = over && (stalemate_[lane] || won_[lane] || (!present_[a] && !present_[b]));
    }
    return !over;
}

KernelResult FightKernel::Play(const KernelSetup& setup, int maxSteps) {
    FightKernel k;
    k.Reset(setup);
    // The limit is checked after a step, so at least one is played even when maxSteps is 0.
    while (k.Step() && k.steps_ < maxSteps) {
    }
    return k.result();
}

}  // namespace bench
