#pragma once
// The players the lab puts against the computer (or against each other): a fixed build, a greedy
// player, a seeded random legal player and a simple adaptive player. Each makes the moves a
// person at the device could make, from what the board shows (face-down horses are ignored).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "battle/BattleTypes.h"

namespace fivelanes::lab {

// The catalogue numbers a player reasons with.
struct Catalogue {
    std::vector<horseUnit> kinds;  // in catalogue order
    const horseUnit* Find(EHorse type) const;
    int Price(EHorse type) const;
    int Damage(EHorse type) const;
    // Reads "HorseSO" from the assets (and an overlay folder, if given).
    static Catalogue Load(const std::filesystem::path& assetsRoot,
                          const std::filesystem::path& overlay);
};

// One purchase of a build: a kind and the lane it goes on.
struct Placement {
    EHorse kind = EHorse::None;
    int lane = 0;
};

struct PlayerPlan {
    enum class Kind {
        Build,   // buys `build` in order, each on its lane
        Answer,  // buys the kinds of `build`, but puts one that beats a revealed horse there
        Greedy,  // beats the cheapest revealed horse it can, else buys the strongest it can
        Random,  // any affordable kind on any free lane, from its own seeded draws
    };
    Kind kind = Kind::Greedy;
    std::vector<Placement> build;
    std::string name;  // as the tables print it
};

// "greedy", "random", "mixed" (a fixed build of every price), "build:K1,K2,..." or
// "answer:K1,K2,..." where each K is a kind, optionally "@LANE"; kinds without a lane take the
// lowest lanes still unused, in order. Empty with a message on a malformed text.
std::optional<PlayerPlan> ParsePlayer(const std::string& text, const Catalogue& catalogue,
                                      std::string* error = nullptr);
// The text ParsePlayer reads back.
std::string BuildText(const std::vector<Placement>& build);
// The total price of a build.
int BuildPrice(const std::vector<Placement>& build, const Catalogue& catalogue);

// The moves of `plan` for `side` in one match; `seed` feeds the player's own draws (never the
// game's, so the match replays from its script). Asked while it is another side's turn, it
// returns nothing.
MovePolicy MakePlayer(const PlayerPlan& plan, Team side, std::uint64_t seed,
                      const Catalogue& catalogue);

// Both sides of a two-player match, each with its own player.
MovePolicy BothSides(MovePolicy a, MovePolicy b);

// A small deterministic generator (splitmix64) for the players' and the search's own draws.
class Draws {
  public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [0, n).
    int Below(int n);

  private:
    std::uint64_t state_;
};

}  // namespace fivelanes::lab
