// The lane duel matrix: every kind against every kind on every lane, the other lanes holding the
// same filler on both sides.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/lab/Lab.h"
#include "app/lab/LabSvg.h"

namespace fivelanes::lab {

namespace {

// A filler may carry a skill that only changes its own numbers (both sides' fillers change alike
// and still tie); it may not reach other lanes, pass its opponent, silence it or score extra.
bool FillsLanes(const horseUnit& k) {
    // These two are refused by type before the skill is looked at, so no change to their skill
    // name can make them fillers.
    if (k.type == EHorse::淑女 || k.type == EHorse::刽子手) return false;
    // A list of what is allowed: a kind with another skill name, or with an empty one, does not
    // fill lanes. A new skill must be added here before its owner can be picked, and only if two
    // equal fillers carrying it still tie.
    return k.skill == "Skill" || k.skill == "StormSkill" || k.skill == "GrowthSkill";
}

}  // namespace

// One pass over the catalogue keeps the cheapest kind that passes FillsLanes. It throws when none
// passes, because the duel and neighbour tables cannot be built without a filler.
EHorse DuelFiller(const Catalogue& cat) {
    const horseUnit* best = nullptr;
    for (const horseUnit& k : cat.kinds) {
        if (!FillsLanes(k)) continue;
        // The strict comparison keeps the earlier kind among equal prices; with <= the last one
        // would win, and the tables would be measured with another filler.
        if (!best || k.price < best->price) best = &k;
    }
    if (!best) throw std::runtime_error("the catalogue has no kind to fill the lanes with");
    return best->type;
}

namespace {

// The order of the list is the order of buying, since BuildPlayer takes the first entry it can pay
// for. For lane 3 of five the fillers go to 1, 2, 4 and 5, then the kind to 3.
std::vector<Placement> DuelBuild(EHorse filler, EHorse kind, int lane) {
    std::vector<Placement> build;
    for (int l = 1; l <= kLaneCount; ++l)
        if (l != lane) build.push_back({filler, l});
    build.push_back({kind, lane});
    return build;
}

// An empty list gives 0, which would read as losing every match, so VsOwnPrice tests for that case
// itself before calling this.
double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

// The lane x opponent settings in which a kind has the best rate of its price (ties
// included), those in which it alone has it, and the first of those.
struct DuelStanding {
    // Counts settings where no kind of the same price does better, so several kinds can score the
    // same setting.
    int best = 0;
    // At most `best`, since a kind that stands alone in a setting is also at the top of it.
    int alone = 0;
    std::string example;
};

}  // namespace

// Both builds share filler, lane and seed, so the two sides differ in the duelling kind and in who
// moves first. The policies keep a reference to ctx.catalogue, which therefore has to outlive the
// match.
JobResult PlayDuel(const LabContext& ctx, EHorse filler, EHorse a, EHorse b, int lane,
                   std::uint64_t seed) {
    PlayerPlan pa{PlayerPlan::Kind::Build, DuelBuild(filler, a, lane), ""};
    PlayerPlan pb{PlayerPlan::Kind::Build, DuelBuild(filler, b, lane), ""};
    return ctx.Play(PlayMode::TwoPlayers, AI::AIMode::Easy, seed,
                    BothSides(MakePlayer(pa, Team::A, seed, ctx.catalogue),
                              MakePlayer(pb, Team::B, seed, ctx.catalogue)));
}

// Averages i's share as team A with its share as team B, which is one minus j's share as A; this
// cancels the advantage of a seat. If i as A scores 0.8 against j, and j as A scores 0.4 against
// i, the rate is 0.5 * (0.8 + 0.6) = 0.7. Rate(i, j) and Rate(j, i) add up to 1, and a kind
// against itself gives 0.5.
double KindsTable::Rate(std::size_t i, std::size_t j, int lane) const {
    auto seat = [&](int l, std::size_t a, std::size_t b) {
        // A cell without a finished match has nothing to divide by and counts as an even 0.5.
        const int n = played[static_cast<std::size_t>(l)][a][b];
        return n ? points[static_cast<std::size_t>(l)][a][b] / n : 0.5;
    };
    double sum = 0;
    int lanes = 0;
    for (int l = 0; l < kLaneCount; ++l) {
        // The argument counts lanes from 1 and keeps 0 for all of them, while l counts from 0 as
        // the tables do.
        if (lane && l != lane - 1) continue;
        sum += 0.5 * (seat(l, i, j) + 1 - seat(l, j, i));
        ++lanes;
    }
    // A lane number outside the board matches no pass of the loop and gives 0.5.
    return lanes ? sum / lanes : 0.5;
}

// The field includes the kind itself, whose mirror duel adds one 0.5 and draws the mean slightly
// towards the middle.
double KindsTable::VsField(std::size_t i, int lane) const {
    std::vector<double> r;
    for (std::size_t j = 0; j < kinds.size(); ++j) r.push_back(Rate(i, j, lane));
    return Mean(r);
}

double KindsTable::VsOwnPrice(std::size_t i, int lane) const {
    std::vector<double> r;
    for (std::size_t j = 0; j < kinds.size(); ++j)
        if (j != i && price[j] == price[i]) r.push_back(Rate(i, j, lane));
    // A kind with no other at its price has nobody to be compared with and reads as even, which
    // also keeps it inside the band PrintKinds tests.
    return r.empty() ? 0.5 : Mean(r);
}

// Returns pointers into the catalogue's own list, so they hold only while that list is alive and
// unchanged.
std::vector<const horseUnit*> CheapestFirst(const Catalogue& catalogue) {
    std::vector<const horseUnit*> order;
    for (const horseUnit& k : catalogue.kinds) order.push_back(&k);
    // The sort must be stable: a plain sort could shuffle kinds of one price, and with them the
    // rows and indices of both tables.
    std::stable_sort(order.begin(), order.end(),
                     [](const horseUnit* a, const horseUnit* b) { return a->price < b->price; });
    return order;
}

// Numbers every match of lanes x kinds x kinds x seeds as one job, runs them in parallel, then
// adds the results up in a single thread, so the tables need no locking.
KindsTable MeasureKinds(const LabContext& ctx) {
    KindsTable t;
    for (const horseUnit* k : CheapestFirst(ctx.catalogue)) {
        t.kinds.push_back(k->type);
        t.price.push_back(k->price);
    }
    t.filler = DuelFiller(ctx.catalogue);
    // At least one seed, since the job arithmetic below divides by this number.
    t.seeds = std::max(1, ctx.options.seeds);
    const std::size_t n = t.kinds.size(), seeds = static_cast<std::size_t>(t.seeds);
    const std::size_t perLane = n * n * seeds;
    auto results = RunJobs(
        kLaneCount * perLane,
        [&](std::size_t job) {
            // A job number is ((lane - 1) * n * n + i * n + j) * seeds + s. With n = 10 and 2
            // seeds, perLane is 200 and job 257 is lane 2, i = 57 / 20 = 2, j = 17 / 2 = 8, and
            // the second seed.
            const int lane = static_cast<int>(job / perLane) + 1;
            const std::size_t i = job % perLane / (n * seeds), j = job % (n * seeds) / seeds;
            return PlayDuel(ctx, t.filler, t.kinds[i], t.kinds[j], lane,
                            ctx.options.seed0 + job % seeds);
        },
        ctx.options.workers, "kinds");
    t.points.assign(kLaneCount, std::vector<std::vector<double>>(n, std::vector<double>(n, 0)));
    t.played.assign(kLaneCount, std::vector<std::vector<int>>(n, std::vector<int>(n, 0)));
    for (std::size_t job = 0; job < results.size(); ++job) {
        // Must undo the job number exactly as the lambda above does, or results land in the wrong
        // cell. Here l counts from 0, as the tables are indexed.
        const std::size_t l = job / perLane, i = job % perLane / (n * seeds),
                          j = job % (n * seeds) / seeds;
        const JobResult& r = results[job];
        // Skipped in both tables, so that an unfinished match does not count as a loss for team A.
        if (!r.finished) continue;
        ++t.played[l][i][j];
        // Points belong to team A, the row kind; Rate turns them round for the kind in seat B.
        t.points[l][i][j] += r.Winner() == Team::A ? 1 : r.Winner() == Team::None ? 0.5 : 0;
    }
    return t;
}

namespace {

// Compares kind i with the others of its price against the same opponent on the same lane, over
// every lane and opponent, itself included. A kind that has its price to itself meets no rival and
// is alone best in every setting.
DuelStanding Standing(const KindsTable& t, std::size_t i) {
    DuelStanding st;
    const std::size_t n = t.kinds.size();
    for (int lane = 1; lane <= kLaneCount; ++lane)
        for (std::size_t j = 0; j < n; ++j) {
            const double mine = t.Rate(i, j, lane);
            bool top = true, alone = true;
            for (std::size_t k = 0; k < n; ++k) {
                if (k == i || t.price[k] != t.price[i]) continue;
                const double other = t.Rate(k, j, lane);
                // The margin of 1e-9 absorbs rounding in the averaged rates: a rival at 0.6 plus a
                // rounding error ties with 0.6. It then leaves `top` standing but clears `alone`.
                if (other > mine + 1e-9) top = false;
                if (other > mine - 1e-9) alone = false;
            }
            if (top) ++st.best;
            if (top && alone) {
                ++st.alone;
                if (st.example.empty())
                    st.example = fmt::format("e.g. lane {} vs {} ({:.0f}%)", lane,
                                             ToText(t.kinds[j]), 100 * mine);
            }
        }
    return st;
}

}  // namespace

// Drops a kind as soon as one setting makes it the only best, trying the duels before the
// neighbour setups. `opponents` narrows only the neighbour setups; the duels count opponents of
// every price in either case.
std::vector<EHorse> NeverAloneBest(const KindsTable& duels, const NeighbourTable& neighbours,
                                   NeighbourTable::Opponents opponents) {
    std::vector<EHorse> never;
    for (std::size_t i = 0; i < duels.kinds.size(); ++i) {
        if (Standing(duels, i).alone) continue;
        // Looked up by kind, not by index, so the two tables need not list their kinds in the same
        // order. A kind absent from the neighbour table is judged by its duels alone.
        auto at = std::find(neighbours.kinds.begin(), neighbours.kinds.end(), duels.kinds[i]);
        if (at != neighbours.kinds.end() &&
            !neighbours
                 .AloneBest(static_cast<std::size_t>(at - neighbours.kinds.begin()), opponents)
                 .empty())
            continue;
        never.push_back(duels.kinds[i]);
    }
    return never;
}

void PrintKinds(const KindsTable& t, std::ostream& out) {
    const std::size_t n = t.kinds.size();
    out << fmt::format(
        "kinds: lane duels, {} seed(s) per cell and seat, fillers {} on the other lanes\n", t.seeds,
        ToText(t.filler));
    out << "duel matrix, every lane, both seats: row kind's rate % against the column kind\n";
    out << fmt::format("{:>3} {:<10}", "", "");
    // Columns carry numbers instead of names; each stands for the row with the same number.
    for (std::size_t j = 0; j < n; ++j) out << fmt::format("{:>4}", j + 1);
    out << "\n";
    for (std::size_t i = 0; i < n; ++i) {
        std::string name(ToText(t.kinds[i]));
        // Pads by display width, taking three UTF-8 bytes as one character two columns wide: a
        // name of four such characters has 12 bytes, fills 8 columns and gets 2 spaces. The min
        // stops the unsigned subtraction from wrapping on a long name.
        out << fmt::format("{:>3} {}{}", i + 1, name,
                           std::string(10 - std::min<std::size_t>(10, 2 * name.size() / 3), ' '));
        for (std::size_t j = 0; j < n; ++j) out << fmt::format("{:>4.0f}", 100 * t.Rate(i, j));
        out << "\n";
    }
    out << "\nrates %: against the field, against its own price (all lanes, then lanes 1-5)\n";
    out << fmt::format("{:<10} {:>5} {:>6} {:>6}  {:>5} {:>5} {:>5} {:>5} {:>5}  {}\n", "kind",
                       "price", "field", "price", "L1", "L2", "L3", "L4", "L5",
                       "best at its price (settings: lane x opponent)");
    for (std::size_t i = 0; i < n; ++i) {
        const DuelStanding st = Standing(t, i);
        std::string name(ToText(t.kinds[i]));
        out << fmt::format("{}{} {:>5} {:>6.1f} {:>6.1f}  ", name,
                           std::string(10 - std::min<std::size_t>(10, 2 * name.size() / 3), ' '),
                           t.price[i], 100 * t.VsField(i), 100 * t.VsOwnPrice(i));
        for (int lane = 1; lane <= kLaneCount; ++lane)
            out << fmt::format("{:>5.1f} ", 100 * t.VsOwnPrice(i, lane));
        out << fmt::format(" best {} / alone {} {}\n", st.best, st.alone, st.example);
    }
    // Tests the mean over all lanes, both bounds included, so a kind far off on one lane can still
    // pass if the others balance it.
    bool inBand = true;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = t.VsOwnPrice(i);
        if (r < 0.35 || r > 0.65) inBand = false;
    }
    out << fmt::format("every kind within 35-65% against its own price: {}\n",
                       inBand ? "yes" : "no");
}

// Stacks two heat maps, the duel matrix and the neighbour rates. Both expect their rows cheapest
// first.
std::string KindsSvg(const KindsTable& t, const NeighbourTable& nb) {
    std::vector<std::string> labels;
    std::vector<std::vector<double>> values;
    std::vector<std::size_t> bands;
    for (std::size_t i = 0; i < t.kinds.size(); ++i) {
        labels.push_back(fmt::format("{} ({})", ToText(t.kinds[i]), t.price[i]));
        std::vector<double> row;
        for (std::size_t j = 0; j < t.kinds.size(); ++j) row.push_back(t.Rate(i, j));
        values.push_back(row);
        // Marks the first row of each new price: prices 1, 1, 2, 2, 4 give bands at 2 and 4. This
        // works because equal prices stand together.
        if (i && t.price[i] != t.price[i - 1]) bands.push_back(i);
    }
    const std::string duels =
        HeatMapSvg("Lane duels: every kind against every kind", labels, values, bands);
    // Neighbour setups: each kind's rate against its own price, by the neighbours' price.
    std::vector<std::string> rows, columns;
    std::vector<std::vector<double>> rates;
    std::vector<std::size_t> rowBands;
    // The columns cover neighbour prices 1 to 4; a dearer neighbour would be measured but not
    // drawn, here or in PrintNeighbours.
    for (int p = 1; p <= 4; ++p) columns.push_back(fmt::format("neighbour {}", p));
    for (std::size_t k = 0; k < nb.kinds.size(); ++k) {
        rows.push_back(fmt::format("{}{} ({})", ActsAcrossLanes(nb.skill[k]) ? "*" : "",
                                   ToText(nb.kinds[k]), nb.price[k]));
        std::vector<double> row;
        for (int p = 1; p <= 4; ++p) row.push_back(nb.RateWithPrice(k, p));  // -1: white
        rates.push_back(row);
        if (k && nb.price[k] != nb.price[k - 1]) rowBands.push_back(k);
    }
    const std::string setups = HeatMapSvg(
        fmt::format("Neighbour setups: the kind on lane {}, a neighbour on lane {}", kNeighbourLane,
                    kNeighbourLane + 1),
        rows, columns, rates, rowBands, {},
        "row kind's match rate against its own price, by the neighbour's price (*: acts across "
        "lanes; empty: too dear)");
    return StackSvg({duels, setups});
}

}  // namespace fivelanes::lab
