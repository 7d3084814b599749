/*
 * Picks a position at random in proportion to its weight, by laying the weights end to end and
 * finding the stretch the draw falls in.
 */
#include "battle/Utilities.h"

namespace AI {

int Utilities::RandomChoose(const std::vector<float>& possibilities) {
    if (possibilities.empty()) return 0;
    float total = 0;
    for (float w : possibilities) total += w;
    float r = engine::Random::Range(0.0f, total);
    float lower = 0;
    int k = 0;
    for (float w : possibilities) {
        ++k;
        float upper = lower + w;
        // With weights 1 and 3, a draw of 0.5 gives 1 and a draw of 2 gives 2. A zero weight has
        // an empty stretch and cannot match here.
        if (lower <= r && r < upper) return k;
        lower = upper;
    }
    return static_cast<int>(possibilities.size());
}

int Utilities::RandomChoose(const std::vector<int>& possibilities) {
    std::vector<float> weights(possibilities.begin(), possibilities.end());
    return RandomChoose(weights);
}

}  // namespace AI
