#pragma once
// The random toolkit shared by the opponent, the repository and the balance tester. Every draw
// comes from the world's one seeded source (engine::Random), so a seed replays a match.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Random.h"

namespace AI {

class Utilities {
  public:
    // Weighted choice: the 1-based position of the chosen weight, 0 for no weights. When the
    // draw lands on the total (or every weight is 0) the last position is returned.
    static int RandomChoose(const std::vector<float>& possibilities);
    static int RandomChoose(const std::vector<int>& possibilities);
    static int RandomChoose(std::initializer_list<float> possibilities) {
        return RandomChoose(std::vector<float>(possibilities));
    }

    // A uniformly chosen element; the list must not be empty.
    template <typename T>
    static T RandomPick(const std::vector<T>& list) {
        std::vector<int> weights(list.size(), 1);
        return list.at(static_cast<std::size_t>(RandomChoose(weights) - 1));
    }

    // Shuffles in place, last position first (uniform on lists of distinct elements).
    template <typename T>
    static void Disturb(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n >= 2) {
            int j = engine::Random::Range(0, n);
            --n;
            T a = list[static_cast<std::size_t>(n)];
            T b = list[static_cast<std::size_t>(j)];
            Swap(list, a, b);
        }
    }

    // Exchanges the first element equal to `a` with the first element equal to `b`.
    template <typename T>
    static void Swap(std::vector<T>& list, T a, T b) {
        auto ia = std::find(list.begin(), list.end(), a);
        auto ib = std::find(list.begin(), list.end(), b);
        if (ia == list.end() || ib == list.end()) return;
        *ib = a;
        *ia = b;
    }

    static Team Opponent(Team team) { return OpponentTeam(team); }
};

}  // namespace AI
