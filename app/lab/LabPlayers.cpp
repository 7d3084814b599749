/*
 * Turns a player's text into a plan, and a plan into a policy that looks at the board and answers
 * with one purchase, or with nothing when it is not its turn or it cannot buy. ParsePlayer checks
 * the text, MakePlayer builds the policy for one side, and BothSides joins two of them for a
 * two-player match. Policies carry state from move to move, so each match needs fresh ones. They
 * also keep a reference to the catalogue, which must outlive them. Chance comes from Draws, seeded
 * from the match seed, so the same seed and board views give the same moves.
 */
#include "app/lab/LabPlayers.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "app/GameWiring.h"
#include "battle/HorseAttriSO.h"
#include "engine/World.h"

namespace fivelanes::lab {
namespace {

ScriptCommand Buy(Team side, EHorse kind, int lane) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Buy;
    c.team = side;
    c.horse = kind;
    c.lane = lane;
    return c;
}

// Turns a side into an index for the board view's per-side arrays; callers pass Team::A or
// Team::B.
int T(Team t) {
    return static_cast<int>(t);
}

// Lanes count from 1 everywhere in the policies and from 0 in the view, so lane 0 must not be
// passed.
bool Free(const BoardView& v, Team side, int lane) {
    return v.lanes[lane - 1][T(side)].kind == EHorse::None;
}

// The lanes come out in rising order, and callers rely on front() being the lowest free one.
std::vector<int> FreeLanes(const BoardView& v, Team side) {
    std::vector<int> lanes;
    for (int lane = 1; lane <= kLaneCount; ++lane)
        if (Free(v, side, lane)) lanes.push_back(lane);
    return lanes;
}

// What the side may spend on this horse and still buy one of the cheapest kind for each lane
// it has left after this one.
int Spendable(const BoardView& v, Team side, const Catalogue& cat) {
    // Starts above any real price, so the first kind replaces it.
    int cheapest = 1 << 20;
    for (const horseUnit& k : cat.kinds) cheapest = std::min(cheapest, k.price);
    const int coins = v.coins[T(side)];
    // The lanes still to fill once this horse is bought; on a full board it is -1, hence the max
    // below.
    const int after = kLaneCount - v.horses[T(side)] - 1;
    // With 10 coins, an empty board of five lanes and a cheapest kind at 1, four coins are held
    // back and 6 may be spent.
    const int spend = coins - std::max(0, after) * cheapest;
    // When the reserve would leave too little for even the cheapest kind, it is given up and the
    // whole purse may go: 3 coins on an empty board give 3 - 4 = -1, so 3 is returned.
    return spend >= cheapest ? spend : coins;
}

// The opponent's face-up horses on lanes the side has left free, by lane.
std::vector<int> Targets(const BoardView& v, Team side) {
    const Team other = side == Team::A ? Team::B : Team::A;
    std::vector<int> lanes;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        const auto& opp = v.lanes[lane - 1][T(other)];
        // A face-down horse is no target, so the policies do not answer something a player could
        // not see.
        if (opp.kind != EHorse::None && !opp.hidden && Free(v, side, lane)) lanes.push_back(lane);
    }
    return lanes;
}

// Reads the damage shown on the board, whereas the horses to buy are judged by their catalogue
// damage.
int OpponentDamage(const BoardView& v, Team side, int lane) {
    return v.lanes[lane - 1][T(side == Team::A ? Team::B : Team::A)].damage;
}

// The cheapest affordable kind of more damage than `damage` (more damage first among equals).
std::optional<EHorse> CheapestAbove(int damage, int spend, const Catalogue& cat) {
    const horseUnit* best = nullptr;
    for (const horseUnit& k : cat.kinds) {
        // Equal damage is not enough. Against damage 3 with 4 to spend, among kinds of price 2
        // with damage 4, price 2 with damage 5 and price 3 with damage 9, the second is chosen.
        if (k.damage <= damage || k.price > spend) continue;
        if (!best || k.price < best->price || (k.price == best->price && k.damage > best->damage))
            best = &k;
    }
    if (!best) return std::nullopt;
    return best->type;
}

// Falls back to the cheapest kind on the first free lane, so a side never leaves coins and
// lanes it could still fill.
std::optional<ScriptCommand> Cheapest(const BoardView& v, Team side, const Catalogue& cat) {
    auto lanes = FreeLanes(v, side);
    const horseUnit* best = nullptr;
    // Compares with the whole purse, not with Spendable, since a cheapest kind is what the reserve
    // is meant for.
    for (const horseUnit& k : cat.kinds)
        if (k.price <= v.coins[T(side)] && (!best || k.price < best->price)) best = &k;
    // No free lane or no affordable kind means the side has no purchase left to make.
    if (lanes.empty() || !best) return std::nullopt;
    return Buy(side, best->type, lanes.front());
}

// Answers a revealed horse with the cheapest kind that beats it; with nothing to beat, it plays
// the strongest kind it can pay for while keeping coins for the other lanes. Draws decide only the
// lane of that second case.
class GreedyPlayer {
  public:
    GreedyPlayer(Team side, std::uint64_t seed, const Catalogue& cat)
        : side_(side), draws_(seed), cat_(cat) {}
    std::optional<ScriptCommand> operator()(const BoardView& v) {
        if (v.turn != side_) return std::nullopt;
        const int spend = Spendable(v, side_, cat_);
        int bestLane = 0;
        std::optional<EHorse> bestKind;
        for (int lane : Targets(v, side_)) {
            auto kind = CheapestAbove(OpponentDamage(v, side_, lane), spend, cat_);
            if (!kind) continue;
            // The cheaper answer wins, and at the same price the lane with the stronger opponent.
            // If lanes 2 and 4 hold damage 3 and 5 and both answers cost 2, lane 4 is taken. The
            // empty bestKind is tested first because bestLane is still 0 then and would index
            // before the array.
            if (!bestKind || cat_.Price(*kind) < cat_.Price(*bestKind) ||
                (cat_.Price(*kind) == cat_.Price(*bestKind) &&
                 OpponentDamage(v, side_, lane) > OpponentDamage(v, side_, bestLane))) {
                bestKind = kind;
                bestLane = lane;
            }
        }
        if (bestKind) return Buy(side_, *bestKind, bestLane);
        // Nothing to beat: the strongest affordable kind, on a lane the opponent has left free
        // if there is one.
        const horseUnit* strongest = nullptr;
        for (const horseUnit& k : cat_.kinds)
            if (k.price <= spend && (!strongest || k.damage > strongest->damage ||
                                     (k.damage == strongest->damage && k.price < strongest->price)))
                strongest = &k;
        std::vector<int> open, any = FreeLanes(v, side_);
        const Team other = side_ == Team::A ? Team::B : Team::A;
        for (int lane : any)
            if (v.lanes[lane - 1][T(other)].kind == EHorse::None) open.push_back(lane);
        // Prefers lanes where the opponent has nothing yet, and falls back to any free lane once
        // those are gone.
        const auto& pool = open.empty() ? any : open;
        // With nothing within the limit or no free lane, the decision passes to Cheapest, which
        // returns nothing if the side truly cannot buy.
        if (!strongest || pool.empty()) return Cheapest(v, side_, cat_);
        return Buy(side_, strongest->type, pool[draws_.Below(static_cast<int>(pool.size()))]);
    }

  private:
    Team side_;
    Draws draws_;
    const Catalogue& cat_;
};

// Picks evenly among the affordable kinds and then among the free lanes. It keeps no reserve, so
// it may run out of coins before its lanes are filled.
class RandomPlayer {
  public:
    RandomPlayer(Team side, std::uint64_t seed, const Catalogue& cat)
        : side_(side), draws_(seed), cat_(cat) {}
    std::optional<ScriptCommand> operator()(const BoardView& v) {
        if (v.turn != side_) return std::nullopt;
        std::vector<EHorse> kinds;
        for (const horseUnit& k : cat_.kinds)
            if (k.price <= v.coins[T(side_)]) kinds.push_back(k.type);
        auto lanes = FreeLanes(v, side_);
        // Returns before drawing, so a turn without a purchase does not shift the later draws.
        if (kinds.empty() || lanes.empty()) return std::nullopt;
        // The kind is drawn before the lane; swapping the two would change the matches that a seed
        // gives.
        EHorse kind = kinds[draws_.Below(static_cast<int>(kinds.size()))];
        return Buy(side_, kind, lanes[draws_.Below(static_cast<int>(lanes.size()))]);
    }

  private:
    Team side_;
    Draws draws_;
    const Catalogue& cat_;
};

// A fixed build, or (answering) the same kinds put where one of them beats a revealed horse.
class BuildPlayer {
  public:
    BuildPlayer(Team side, std::vector<Placement> build, bool answer, const Catalogue& cat)
        : side_(side), left_(std::move(build)), answer_(answer), cat_(cat) {}
    std::optional<ScriptCommand> operator()(const BoardView& v) {
        if (v.turn != side_) return std::nullopt;
        // The answering player tries this on every turn, and follows the list below when no
        // remaining kind beats a revealed horse.
        if (answer_) {
            // The strongest revealed horse that a kind still to buy beats, with the cheapest
            // such kind.
            int bestLane = 0;
            std::size_t bestIndex = 0;
            for (int lane : Targets(v, side_))
                for (std::size_t i = 0; i < left_.size(); ++i) {
                    const int d = cat_.Damage(left_[i].kind);
                    if (d <= OpponentDamage(v, side_, lane) ||
                        cat_.Price(left_[i].kind) > v.coins[T(side_)])
                        continue;
                    // The strongest beatable opponent comes first, and on that lane the cheapest
                    // kind that beats it. Between two lanes of equal damage the lower one stays.
                    // bestLane is 0 until the first match and is tested first, so lane 0 is not
                    // looked up.
                    if (!bestLane ||
                        OpponentDamage(v, side_, lane) > OpponentDamage(v, side_, bestLane) ||
                        (lane == bestLane &&
                         cat_.Price(left_[i].kind) < cat_.Price(left_[bestIndex].kind))) {
                        bestLane = lane;
                        bestIndex = i;
                    }
                }
            if (bestLane) return Take(bestIndex, bestLane, v);
        }
        // Takes the first entry it can pay for; a dearer one ahead of it is passed over but stays
        // in the list for a later turn.
        for (std::size_t i = 0; i < left_.size(); ++i)
            if (cat_.Price(left_[i].kind) <= v.coins[T(side_)]) {
                int lane = left_[i].lane;
                // The planned lane may already be taken by an answer or a cheapest-kind purchase,
                // and the horse then goes to the lowest free lane.
                if (!Free(v, side_, lane)) {
                    auto lanes = FreeLanes(v, side_);
                    if (lanes.empty()) return std::nullopt;
                    lane = lanes.front();
                }
                return Take(i, lane, v);
            }
        // Reached when the build is used up or nothing left in it is affordable; the remaining
        // coins go to the cheapest kind.
        return Cheapest(v, side_, cat_);
    }

  private:
    std::optional<ScriptCommand> Take(std::size_t i, int lane, const BoardView&) {
        EHorse kind = left_[i].kind;
        // The kind leaves the list as soon as the move is given, not when the game accepts it, so
        // the policy must be asked once per move. `kind` is copied first because erase shifts the
        // entries.
        left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(i));
        return Buy(side_, kind, lane);
    }
    Team side_;
    std::vector<Placement> left_;
    bool answer_;
    const Catalogue& cat_;
};

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// Reads "kind" or "kind@lane" items separated by commas, and keeps their order because it becomes
// the buying order. Lane 0 marks an item without a lane until the last loop gives it one. On
// failure it returns nothing and fills `error` if the caller passed one.
std::optional<std::vector<Placement>> ParseBuild(const std::string& text, std::string* error) {
    std::vector<Placement> build;
    std::stringstream in(text);
    std::string item;
    bool used[kLaneCount + 1] = {};
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        Placement p;
        std::string name = item;
        if (auto at = item.find('@'); at != std::string::npos) {
            name = item.substr(0, at);
            const std::string lane = item.substr(at + 1);
            // Accepts a single digit, which is enough as long as the board has at most nine lanes.
            if (lane.size() != 1 || lane[0] < '1' || lane[0] > '0' + kLaneCount) {
                if (error) *error = fmt::format("bad lane in \"{}\" (1 to {})", item, kLaneCount);
                return std::nullopt;
            }
            p.lane = lane[0] - '0';
        }
        auto kind = ParseHorse(name);
        if (!kind || *kind == EHorse::None) {
            if (error) *error = fmt::format("unknown horse kind \"{}\"", name);
            return std::nullopt;
        }
        p.kind = *kind;
        if (p.lane && used[p.lane]) {
            if (error) *error = fmt::format("lane {} is used twice in \"{}\"", p.lane, text);
            return std::nullopt;
        }
        if (p.lane) used[p.lane] = true;
        build.push_back(p);
    }
    // This limit also ensures that the loop below finds a free lane for each item left without
    // one.
    if (build.empty() || build.size() > kLaneCount) {
        if (error) *error = fmt::format("a build has 1 to {} kinds: \"{}\"", kLaneCount, text);
        return std::nullopt;
    }
    // A second pass, so that lanes named later in the text are already reserved: in a list of two
    // where only the second item names lane 1, the first gets lane 2.
    for (Placement& p : build)
        if (!p.lane)
            for (int lane = 1; lane <= kLaneCount; ++lane)
                if (!used[lane]) {
                    used[lane] = true;
                    p.lane = lane;
                    break;
                }
    return build;
}

}  // namespace

// A SplitMix64 step: the state moves on by a constant and a mixed copy is returned, so
// neighbouring seeds give unrelated numbers. Unsigned arithmetic wraps by definition, which keeps
// the sequence the same on every platform.
std::uint64_t Draws::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1 by remainder: a draw of 17 with n = 5 gives 2. With n of 1 or less it returns 0
// without using up a draw.
int Draws::Below(int n) {
    return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

const horseUnit* Catalogue::Find(EHorse type) const {
    for (const horseUnit& k : kinds)
        if (k.type == type) return &k;
    return nullptr;
}
// An unknown kind costs 1048576, more than any purse, so it is passed over as unaffordable without
// a separate check.
int Catalogue::Price(EHorse type) const {
    const horseUnit* k = Find(type);
    return k ? k->price : 1 << 20;
}
// An unknown kind has damage 0 and so cannot beat a horse of zero or more damage.
int Catalogue::Damage(EHorse type) const {
    const horseUnit* k = Find(type);
    return k ? k->damage : 0;
}

Catalogue Catalogue::Load(const std::filesystem::path& assetsRoot,
                          const std::filesystem::path& overlay) {
    // The world lives for this call only, around the wiring and the loading, which must follow in
    // this order.
    engine::World world({assetsRoot, overlay, 0, false});
    WireGame();  // the catalogue names the skills it carries
    Catalogue c;
    c.kinds = HorseAttriSO::Load().horses;
    return c;
}

// Writes the form that ParseBuild reads, so the text can follow "build:" or "answer:" in a
// player's name.
std::string BuildText(const std::vector<Placement>& build) {
    std::string s;
    for (const Placement& p : build) {
        if (!s.empty()) s += ',';
        s += fmt::format("{}@{}", ToText(p.kind), p.lane);
    }
    return s;
}

int BuildPrice(const std::vector<Placement>& build, const Catalogue& catalogue) {
    int sum = 0;
    for (const Placement& p : build) sum += catalogue.Price(p.kind);
    return sum;
}

// The fixed names are tried first, then the two prefixes, whose lists go through ParseBuild. The
// plan keeps the text as given for its name.
std::optional<PlayerPlan> ParsePlayer(const std::string& text, const Catalogue& catalogue,
                                      std::string* error) {
    PlayerPlan plan;
    plan.name = text;
    if (text == "greedy") {
        plan.kind = PlayerPlan::Kind::Greedy;
        return plan;
    }
    if (text == "random") {
        plan.kind = PlayerPlan::Kind::Random;
        return plan;
    }
    std::string list;
    if (text == "mixed") {
        // One kind of every price, and two cheap ones: ten coins.
        plan.kind = PlayerPlan::Kind::Build;
        // No lanes are named, so ParseBuild hands out lanes 1 to 5 in this order.
        list = "初级骑士,中级骑士,飓风,高级骑士,教官";
    } else if (text.rfind("build:", 0) == 0) {
        plan.kind = PlayerPlan::Kind::Build;
        list = text.substr(6);
    } else if (text.rfind("answer:", 0) == 0) {
        plan.kind = PlayerPlan::Kind::Answer;
        list = text.substr(7);
    } else {
        if (error)
            *error = fmt::format(
                "unknown player \"{}\" (greedy, random, mixed, build:KINDS, answer:KINDS)", text);
        return std::nullopt;
    }
    auto build = ParseBuild(list, error);
    if (!build) return std::nullopt;
    // ParseBuild knows kinds by name only; without this check a kind missing from the catalogue
    // would sit in the build and not be bought.
    for (const Placement& p : *build)
        if (!catalogue.Find(p.kind)) {
            if (error) *error = fmt::format("{} is not in the catalogue", ToText(p.kind));
            return std::nullopt;
        }
    plan.build = *build;
    return plan;
}

MovePolicy MakePlayer(const PlayerPlan& plan, Team side, std::uint64_t seed,
                      const Catalogue& catalogue) {
    // Each side's draws start from its own mix of the match seed.
    const std::uint64_t own = Draws(seed * 2 + static_cast<std::uint64_t>(side)).Next();
    switch (plan.kind) {
        case PlayerPlan::Kind::Greedy:
            return GreedyPlayer(side, own, catalogue);
        case PlayerPlan::Kind::Random:
            return RandomPlayer(side, own, catalogue);
        // Build and answering players make no draws, so the seed does not reach them; they get
        // their own copy of the build to use up.
        case PlayerPlan::Kind::Build:
            return BuildPlayer(side, plan.build, false, catalogue);
        case PlayerPlan::Kind::Answer:
            return BuildPlayer(side, plan.build, true, catalogue);
    }
    return {};
}

// Asks each policy only on its own side's turn, and returns no move when it is neither side's.
// Both are moved in, so the joined policy owns the players' state.
MovePolicy BothSides(MovePolicy a, MovePolicy b) {
    return [a = std::move(a), b = std::move(b)](const BoardView& v) {
        return v.turn == Team::A ? a(v) : v.turn == Team::B ? b(v) : std::nullopt;
    };
}

}  // namespace fivelanes::lab
