#pragma once
// Tallies of match results and their 95% Wilson score intervals, and the ordering test the lab
// applies to a row of tallies (each interval strictly above the one before it).
#include <string>
#include <vector>

#include "battle/BattleTypes.h"

namespace fivelanes::lab {

struct Interval {
    double low = 0;
    double high = 0;
};

// The Wilson score interval of `successes` out of `n` at the two-sided level of `z` (1.96 gives
// 95%). With n = 0 it is the whole range [0, 1].
Interval Wilson(int successes, int n, double z = 1.959963984540054);

// One side's results over a batch of matches.
struct Tally {
    int wins = 0;
    int draws = 0;
    int losses = 0;
    // Matches that did not end (a refused move or a timeout); they count in no rate.
    int unfinished = 0;

    int played() const { return wins + draws + losses; }
    int decided() const { return wins + losses; }
    double winRate() const { return played() ? double(wins) / played() : 0; }
    Interval winInterval() const { return Wilson(wins, played()); }
    // Counts a match for `side`: its winner (None for a draw).
    void Add(bool finished, Team winner, Team side);
    Tally& operator+=(const Tally& o);
};

// True when every interval lies strictly above the one before it (win rates rising and no two
// neighbouring intervals overlapping).
bool StrictlyRising(const std::vector<Interval>& row);

// "54.8 [51.2, 58.3]" in percent.
std::string Percent(double rate, Interval ci);

}  // namespace fivelanes::lab
