// The search: fixed builds and simple adaptive players against one level of the computer, in
// rounds that keep the best and play them on more seeds; the last round plays fresh seeds, so
// the printed rates are not flattered by the selection.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/lab/Lab.h"
#include "app/lab/LabSvg.h"

namespace fivelanes::lab {
namespace {

// The starting value is a price far above the coins: an empty catalogue then leaves RandomBuild
// nothing to afford, and it returns an empty build.
int Cheapest(const Catalogue& cat) {
    int c = 1 << 20;
    for (const horseUnit& k : cat.kinds) c = std::min(c, k.price);
    return c;
}

// Five kinds that ten coins buy, on the lanes in a drawn order, bought in a drawn order.
std::vector<Placement> RandomBuild(Draws& d, const Catalogue& cat) {
    std::vector<Placement> build;
    int coins = kPlayerCoins;
    const int cheapest = Cheapest(cat);
    for (int slot = 0; slot < kLaneCount; ++slot) {
        // Holds back the cheapest price for every slot still to fill, so an early expensive pick
        // cannot leave a lane empty. With ten coins and a cheapest price of 1, the first pick may
        // cost 10 - 4 = 6; if it costs 4, the second may cost 6 - 3 = 3.
        const int spend = coins - (kLaneCount - slot - 1) * cheapest;
        std::vector<EHorse> kinds;
        for (const horseUnit& k : cat.kinds)
            if (k.price <= spend) kinds.push_back(k.type);
        if (kinds.empty()) break;
        EHorse kind = kinds[d.Below(static_cast<int>(kinds.size()))];
        coins -= cat.Price(kind);
        // Lane 0 is a placeholder until the shuffled lanes are dealt out below.
        build.push_back({kind, 0});
    }
    std::vector<int> lanes = {1, 2, 3, 4, 5};
    // Fisher-Yates shuffle: each step fixes the last open place with a draw from those still open.
    // The list above must hold kLaneCount lanes, and since it has no repeats, no two purchases
    // share a lane.
    for (int n = kLaneCount; n > 1; --n) std::swap(lanes[n - 1], lanes[d.Below(n)]);
    for (std::size_t i = 0; i < build.size(); ++i) build[i].lane = lanes[i];
    return build;
}

// One change: another kind in one place (within the coins), or two lanes exchanged, or two
// purchases exchanged in order.
std::vector<Placement> Mutate(std::vector<Placement> build, Draws& d, const Catalogue& cat) {
    // The build must not be empty, as the draws below pick a place in [0, n). The result may equal
    // the input, when no other kind fits or both drawn places are the same; Search then drops it
    // by its name.
    const int n = static_cast<int>(build.size());
    switch (d.Below(3)) {
        case 0: {
            const int i = d.Below(n);
            // The other purchases' cost sets the limit for the new kind: in a build of 10 coins
            // where the replaced kind costs 3, rest is 7 and kinds up to 3 qualify.
            const int rest = BuildPrice(build, cat) - cat.Price(build[i].kind);
            std::vector<EHorse> kinds;
            for (const horseUnit& k : cat.kinds)
                if (rest + k.price <= kPlayerCoins && k.type != build[i].kind)
                    kinds.push_back(k.type);
            if (!kinds.empty()) build[i].kind = kinds[d.Below(static_cast<int>(kinds.size()))];
            break;
        }
        case 1: {
            const int i = d.Below(n), j = d.Below(n);
            // Exchanges lanes only, so the kinds are still bought in the same order.
            std::swap(build[i].lane, build[j].lane);
            break;
        }
        default: {
            const int i = d.Below(n), j = d.Below(n);
            // Exchanges whole entries: each kind keeps its lane but is bought at the other's turn.
            std::swap(build[i], build[j]);
            break;
        }
    }
    return build;
}

// The name doubles as the key by which Search recognises duplicates, so it must be made before the
// build is moved away.
PlayerPlan PlanOf(PlayerPlan::Kind kind, std::vector<Placement> build) {
    PlayerPlan p;
    p.kind = kind;
    p.name = (kind == PlayerPlan::Kind::Answer ? "answer:" : "build:") + BuildText(build);
    p.build = std::move(build);
    return p;
}

// Plays every candidate on `seeds` seeds from `seed0`; returns the candidates best first.
std::vector<SearchEntry> Round(const LabContext& ctx, const std::vector<PlayerPlan>& players,
                               int seeds, std::uint64_t seed0, const std::string& label) {
    // Jobs are numbered player by player: with 40 seeds, job 85 is player 85 / 40 = 2 on seed0 +
    // 5. Every player meets the same seeds, so differences in rate do not come from easier
    // matches. Each job makes its own player, so no draws are shared between threads.
    const std::size_t s = static_cast<std::size_t>(seeds);
    auto results = RunJobs(
        players.size() * s,
        [&](std::size_t i) {
            const std::uint64_t seed = seed0 + i % s;
            return ctx.Play(PlayMode::Computer, ctx.options.level, seed,
                            MakePlayer(players[i / s], Team::A, seed, ctx.catalogue));
        },
        ctx.options.workers, label);
    std::vector<SearchEntry> entries;
    for (const PlayerPlan& p : players) entries.push_back({p, {}});
    for (std::size_t i = 0; i < results.size(); ++i)
        entries[i / s].tally.Add(results[i].finished, results[i].Winner(), Team::A);
    // Stable, so equal rates keep the order in which the players came in and the ranking is
    // repeatable. Draws lower the win rate; unfinished matches do not enter it.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SearchEntry& a, const SearchEntry& b) {
                         return a.tally.winRate() > b.tally.winRate();
                     });
    return entries;
}

}  // namespace

std::vector<SearchEntry> Search(const LabContext& ctx) {
    const Catalogue& cat = ctx.catalogue;
    // Seeded from the options alone, so the same seed and level give the same candidates; another
    // level with the same seed draws others.
    Draws d(ctx.options.seed0 * 7919 + static_cast<std::uint64_t>(ctx.options.level));
    std::vector<PlayerPlan> players;
    std::set<std::string> seen;
    auto add = [&](PlayerPlan p) {
        if (BuildPrice(p.build, cat) > kPlayerCoins && p.kind != PlayerPlan::Kind::Greedy) return;
        // Only the first player of a name is kept. The insertion reads the name before the move
        // empties it.
        if (seen.insert(p.name).second) players.push_back(std::move(p));
    };
    PlayerPlan greedy;
    greedy.name = "greedy";
    add(greedy);
    // Five of a kind, for every kind ten coins buy five of.
    for (const horseUnit& k : cat.kinds)
        if (k.price * kLaneCount <= kPlayerCoins) {
            // With ten coins and five lanes this admits kinds priced 2 or less.
            std::vector<Placement> b;
            for (int lane = 1; lane <= kLaneCount; ++lane) b.push_back({k.type, lane});
            add(PlanOf(PlayerPlan::Kind::Build, b));
        }
    while (static_cast<int>(players.size()) < ctx.options.candidates) {
        auto b = RandomBuild(d, cat);
        add(PlanOf(d.Below(3) == 0 ? PlayerPlan::Kind::Answer : PlayerPlan::Kind::Build, b));
    }
    const std::uint64_t seed0 = ctx.options.seed0;
    auto first = Round(ctx, players, 40, seed0, "search 1/3");
    // The best fifth, each with a changed copy of itself.
    std::vector<PlayerPlan> next;
    // The set still holds every first-round name; without clearing it no survivor could enter the
    // next round.
    seen.clear();
    // 100 players keep 20, while 12 keep 4 because 12 / 5 = 2 is under the floor. Each one kept
    // adds up to three players: itself, a mutated copy, and the same build played by the other of
    // the Build and Answer kinds.
    const std::size_t keep = std::max<std::size_t>(4, first.size() / 5);
    for (std::size_t i = 0; i < first.size() && i < keep; ++i) {
        if (seen.insert(first[i].player.name).second) next.push_back(first[i].player);
        // The greedy plan has no build, and Mutate needs at least one purchase.
        if (first[i].player.kind == PlayerPlan::Kind::Greedy) continue;
        PlayerPlan m = PlanOf(first[i].player.kind, Mutate(first[i].player.build, d, cat));
        if (BuildPrice(m.build, cat) <= kPlayerCoins && seen.insert(m.name).second)
            next.push_back(m);
        PlayerPlan other =
            PlanOf(first[i].player.kind == PlayerPlan::Kind::Build ? PlayerPlan::Kind::Answer
                                                                   : PlayerPlan::Kind::Build,
                   first[i].player.build);
        if (seen.insert(other.name).second) next.push_back(other);
    }
    // These 100 seeds include the 40 of the first round, so the survivors were partly chosen on
    // them. The last round starts a million seeds higher and shares none with either.
    auto second = Round(ctx, next, 100, seed0, "search 2/3");
    std::vector<PlayerPlan> finalists;
    // Three times as many finalists as are reported, so the last round can still reorder them: a
    // top of 5 sends up to 15.
    const std::size_t finals = static_cast<std::size_t>(std::max(1, ctx.options.top * 3));
    for (std::size_t i = 0; i < second.size() && i < finals; ++i)
        finalists.push_back(second[i].player);
    // Fresh seeds for the rates that are printed.
    auto last = Round(ctx, finalists, ctx.options.seeds, seed0 + 1000000, "search 3/3");
    // The minimum keeps resize from padding the list with blank entries when there are fewer
    // finalists than asked for.
    last.resize(std::min(last.size(), static_cast<std::size_t>(ctx.options.top)));
    return last;
}

// Expects the entries best first, as Search returns them; the rank is just the position.
// Unfinished matches have no column, so a row can add up to less than the seeds played. The
// heading and the rows use the same column widths and must change together.
void PrintSearch(const std::vector<SearchEntry>& best, AI::AIMode level, std::ostream& out) {
    out << fmt::format("search against {}: the best players found (fresh seeds)\n",
                       AI::ToText(level));
    out << fmt::format("{:>3} {:>6} {:>6} {:>6}  {:<24} {}\n", "#", "won", "drawn", "lost",
                       "player wins % [95%]", "player");
    int rank = 0;
    for (const SearchEntry& e : best)
        out << fmt::format("{:>3} {:>6} {:>6} {:>6}  {:<24} {}\n", ++rank, e.tally.wins,
                           e.tally.draws, e.tally.losses,
                           Percent(e.tally.winRate(), e.tally.winInterval()), e.player.name);
}

std::string SearchSvg(const std::vector<SearchEntry>& best, AI::AIMode level) {
    // A single group whose bars are labelled by rank, matching the rows PrintSearch prints for the
    // same list. Levels other than Hard and ExtremeHard pass -1, for which BarsSvg draws no
    // reference line.
    BarGroup g;
    g.title = std::string("against ") + std::string(AI::ToText(level));
    int rank = 0;
    for (const SearchEntry& e : best)
        g.bars.push_back({fmt::format("#{}", ++rank), e.tally.winRate(), e.tally.winInterval()});
    return BarsSvg("The search's best players: their wins (95% intervals)", {g},
                   level == AI::AIMode::ExtremeHard ? 0.6
                   : level == AI::AIMode::Hard      ? 0.75
                                                    : -1);
}

}  // namespace fivelanes::lab
