// Neighbour setups: a kind on lane 2 against each kind of every price, with the same neighbour
// kind on lane 3 for both sides, so that a skill acting across lanes (on the next lane, on the
// neighbours, on every lane) meets a friendly and an enemy neighbour of every kind.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "app/lab/Lab.h"

namespace fivelanes::lab {

// Compares whole skill names. The answer only puts a star on rows for the reader;
// MeasureNeighbours treats starred and plain kinds alike.
bool ActsAcrossLanes(const std::string& skill) {
    static const std::array<const char*, 9> kAcross = {
        "CoachSkill", "SaviorSkill", "BommerSkill",    "RushSkill", "LogisticsSkill",
        "FireHorse",  "FreezeSkill", "SuperRushSkill", "GiantSkill"};
    return std::find(kAcross.begin(), kAcross.end(), skill) != kAcross.end();
}

namespace {

// The neighbour on the lane after the kind's, the kind (bought last, so that a skill acting on
// placement finds its allies), the filler on the other lanes.
std::vector<Placement> NeighbourBuild(EHorse filler, EHorse neighbour, EHorse kind) {
    // The list order is the buying order: with five lanes it is filler on 1, neighbour on 3,
    // fillers on 4 and 5, then the kind on 2.
    std::vector<Placement> build;
    for (int l = 1; l <= kLaneCount; ++l)
        if (l != kNeighbourLane) build.push_back({l == kNeighbourLane + 1 ? neighbour : filler, l});
    build.push_back({kind, kNeighbourLane});
    return build;
}

}  // namespace

// The kind, its neighbour and a filler on each remaining lane must fit one purse. With five lanes
// and a filler at 1, prices 4 and 3 make 4 + 3 + 3 = 10 and fit, while 4 and 4 make 11 and do not.
// Only prices count, so kinds of one price share the answer.
bool NeighbourTable::Affordable(std::size_t k, std::size_t n) const {
    return price[k] + price[n] + (kLaneCount - 2) * fillerPrice <= kPlayerCoins;
}

// Needs no turning round of seats as KindsTable::Rate does, because the points were already
// credited to k's side in both seats. A setup without a finished match counts as 0.5.
double NeighbourTable::Rate(std::size_t k, std::size_t j, std::size_t n) const {
    const int played = this->played[k][j][n];
    return played ? points[k][j][n] / played : 0.5;
}

// Gives each setup the same weight, however many of its matches finished. The opponents have k's
// price, so testing k's purse covers both sides.
double NeighbourTable::RateWithPrice(std::size_t k, int neighbourPrice) const {
    double sum = 0;
    int count = 0;
    for (std::size_t j = 0; j < kinds.size(); ++j) {
        if (j == k || price[j] != price[k]) continue;
        for (std::size_t n = 0; n < kinds.size(); ++n)
            if (price[n] == neighbourPrice && Affordable(k, n)) {
                sum += Rate(k, j, n);
                ++count;
            }
    }
    // The -1 means "no rate" and must be tested before use. It comes back when nothing is
    // affordable, and also when k has no other kind at its price or no neighbour costs
    // neighbourPrice.
    return count ? sum / count : -1;
}

// Goes through every opponent and neighbour and keeps those where k beats all rivals of its price
// by a clear margin. The opponent may be k itself, unlike in RateWithPrice, since rivals can be
// compared against k as well.
std::vector<NeighbourTable::Setting> NeighbourTable::AloneBest(std::size_t k,
                                                               Opponents opponents) const {
    std::vector<Setting> settings;
    for (std::size_t j = 0; j < kinds.size(); ++j) {
        if (opponents == Opponents::OwnPrice && price[j] != price[k]) continue;
        for (std::size_t n = 0; n < kinds.size(); ++n) {
            // The same for every kind of k's price.
            if (!Affordable(k, n) || !Affordable(j, n)) continue;
            // A setup dropped by the test above was not played, and would otherwise enter here as
            // a made-up 0.5.
            const double mine = Rate(k, j, n);
            // Stays true when k has no rival at its price, so such a kind is alone best in every
            // setting it can afford.
            bool alone = true;
            for (std::size_t o = 0; o < kinds.size() && alone; ++o)
                if (o != k && price[o] == price[k] && Rate(o, j, n) > mine - 1e-9) alone = false;
            if (alone) settings.push_back({j, n, mine});
        }
    }
    return settings;
}

// Lists the affordable setups first and then numbers the matches over that list, so no job is
// spent on a setup that the coins cannot buy.
NeighbourTable MeasureNeighbours(const LabContext& ctx) {
    NeighbourTable t;
    for (const horseUnit* k : CheapestFirst(ctx.catalogue)) {
        t.kinds.push_back(k->type);
        t.price.push_back(k->price);
        t.skill.push_back(k->skill);
    }
    t.filler = DuelFiller(ctx.catalogue);
    // Has to be set before the setups are listed, because Affordable reads it.
    t.fillerPrice = ctx.catalogue.Price(t.filler);
    t.seeds = std::max(1, ctx.options.seeds);
    const std::size_t n = t.kinds.size(), seeds = static_cast<std::size_t>(t.seeds);
    // Every (kind, opponent, neighbour) that both players' coins buy, both seats.
    struct Setup {
        std::size_t k, j, n;
    };
    // Holds (k, j) as well as (j, k), so each cell of the table is filled in its own right and can
    // be read without its mirror.
    std::vector<Setup> setups;
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t nb = 0; nb < n; ++nb)
                if (t.Affordable(k, nb) && t.Affordable(j, nb)) setups.push_back({k, j, nb});
    // Within a setup the first `seeds` jobs put k in seat A and the next `seeds` put it in seat B.
    // With 200 seeds, job 1000 is setup 1000 / 400 = 2, remainder 200, hence seat B with the first
    // seed.
    const std::size_t perSetup = 2 * seeds;
    auto results = RunJobs(
        setups.size() * perSetup,
        [&](std::size_t job) {
            const Setup& s = setups[job / perSetup];
            const std::size_t k = s.k, j = s.j, nb = s.n;
            const bool kindIsA = job % (2 * seeds) / seeds == 0;
            // The same seeds serve both seats and every setup, so differences between rates do not
            // come from different draws.
            const std::uint64_t seed = ctx.options.seed0 + job % seeds;
            PlayerPlan mine{PlayerPlan::Kind::Build,
                            NeighbourBuild(t.filler, t.kinds[nb], t.kinds[k]), ""};
            PlayerPlan theirs{PlayerPlan::Kind::Build,
                              NeighbourBuild(t.filler, t.kinds[nb], t.kinds[j]), ""};
            const PlayerPlan& a = kindIsA ? mine : theirs;
            const PlayerPlan& b = kindIsA ? theirs : mine;
            return ctx.Play(PlayMode::TwoPlayers, AI::AIMode::Easy, seed,
                            BothSides(MakePlayer(a, Team::A, seed, ctx.catalogue),
                                      MakePlayer(b, Team::B, seed, ctx.catalogue)));
        },
        ctx.options.workers, "neighbours");
    t.points.assign(n, std::vector<std::vector<double>>(n, std::vector<double>(n, 0)));
    t.played.assign(n, std::vector<std::vector<int>>(n, std::vector<int>(n, 0)));
    for (std::size_t job = 0; job < results.size(); ++job) {
        const Setup& s = setups[job / perSetup];
        const std::size_t k = s.k, j = s.j, nb = s.n;
        // Has to agree with kindIsA in the job above; if the two drift apart, k is credited with
        // its opponent's wins.
        const Team side = job % (2 * seeds) / seeds == 0 ? Team::A : Team::B;
        const JobResult& r = results[job];
        // Left out of both points and played, so the rate is taken over finished matches.
        if (!r.finished) continue;
        ++t.played[k][j][nb];
        // Credits k's side whichever seat it had, which folds both seats into one cell.
        t.points[k][j][nb] += r.Winner() == side ? 1 : r.Winner() == Team::None ? 0.5 : 0;
    }
    return t;
}

void PrintNeighbours(const NeighbourTable& t, std::ostream& out) {
    out << fmt::format(
        "\nneighbour setups: the kind on lane {} against each kind, the same neighbour kind on "
        "lane {} for both sides (a friendly and an enemy neighbour), fillers {} elsewhere, as far "
        "as {} coins buy both sides; {} seed(s) per setup and seat; whole matches (win 1, draw "
        "0.5); rates against its own price by the neighbour's price\n",
        kNeighbourLane, kNeighbourLane + 1, ToText(t.filler), kPlayerCoins, t.seeds);
    out << fmt::format("{:<10} {:>5}  {:>6} {:>6} {:>6} {:>6}  {}\n", "kind", "price", "nb p1",
                       "nb p2", "nb p3", "nb p4",
                       "alone best at its price (settings: neighbour x opponent of its own price "
                       "/ of every price)");
    for (std::size_t k = 0; k < t.kinds.size(); ++k) {
        std::string name(ToText(t.kinds[k]));
        const bool across = ActsAcrossLanes(t.skill[k]);
        // The star or blank takes one of the ten name columns, so the padding counts to 9: a name
        // of four three-byte characters fills 8 and gets 1 space.
        out << fmt::format("{}{}{} {:>5}  ", across ? "*" : " ", name,
                           std::string(9 - std::min<std::size_t>(9, 2 * name.size() / 3), ' '),
                           t.price[k]);
        for (int p = 1; p <= 4; ++p) {
            const double r = t.RateWithPrice(k, p);
            // A negative rate is the mark for "no setup" from RateWithPrice, not a result, and
            // prints as a dash.
            out << (r < 0 ? fmt::format("{:>6} ", "-") : fmt::format("{:>6.1f} ", 100 * r));
        }
        const auto own = t.AloneBest(k, NeighbourTable::Opponents::OwnPrice);
        const auto every = t.AloneBest(k, NeighbourTable::Opponents::EveryPrice);
        out << fmt::format(" alone {} / {}", own.size(), every.size());
        // Testing `every` is enough, since each setting in `own` is also in `every`.
        if (!every.empty()) {
            // The setting where it stands out most, one against its own price if there is one.
            const auto& pool = own.empty() ? every : own;
            // Among equal rates max_element returns the first, so the example printed is the same
            // on every run over the same table.
            auto best =
                std::max_element(pool.begin(), pool.end(),
                                 [](const auto& a, const auto& b) { return a.rate < b.rate; });
            out << fmt::format(" e.g. neighbour {} vs {} ({:.0f}%)",
                               ToText(t.kinds[best->neighbour]), ToText(t.kinds[best->opponent]),
                               100 * best->rate);
        }
        out << "\n";
    }
    out << "* its skill acts on other lanes; -: no such setup fits the coins\n";
}

}  // namespace fivelanes::lab
