/*
 * Turns match outcomes into counts, and counts into rates with intervals that can be compared and
 * printed.
 */
#include "app/lab/LabStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fivelanes::lab {

// The centre is pulled from p towards one half, more strongly for small n: 8 wins in 10 give about
// [0.490, 0.943], not an interval centred on 0.8.
Interval Wilson(int successes, int n, double z) {
    if (n <= 0) return {0, 1};
    const double p = double(successes) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2.0 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// The draw test precedes the side test, or draws would count as losses.
void Tally::Add(bool finished, Team winner, Team side) {
    if (!finished)
        ++unfinished;
    else if (winner == Team::None)
        ++draws;
    else if (winner == side)
        ++wins;
    else
        ++losses;
}

Tally& Tally::operator+=(const Tally& o) {
    wins += o.wins;
    draws += o.draws;
    losses += o.losses;
    unfinished += o.unfinished;
    return *this;
}

// Intervals that merely touch fail; a row of none or one passes.
bool StrictlyRising(const std::vector<Interval>& row) {
    for (std::size_t i = 1; i < row.size(); ++i)
        if (!(row[i].low > row[i - 1].high)) return false;
    return true;
}

std::string Percent(double rate, Interval ci) {
    return fmt::format("{:.1f} [{:.1f}, {:.1f}]", 100 * rate, 100 * ci.low, 100 * ci.high);
}

}  // namespace fivelanes::lab
