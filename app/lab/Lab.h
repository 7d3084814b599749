#pragma once
// The balance lab: batches of whole matches played exactly as the headless runner plays them
// (the same seed and moves give the same match; each result can be replayed from its script),
// with their tables and pictures.
//   levels       the computer's results at each level against reference players
//   kinds        the lane duel of every kind against every kind, on every lane
//   search       fixed builds and simple adaptive players against one level; the best ones
//   first-mover  two players with the same policy: how often the first mover wins
#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ai/AIConfig.h"
#include "app/Runner.h"
#include "app/lab/LabPlayers.h"
#include "app/lab/LabPool.h"
#include "app/lab/LabStats.h"

namespace fivelanes::lab {

inline constexpr std::array<AI::AIMode, 4> kLevels = {AI::AIMode::Easy, AI::AIMode::Normal,
                                                      AI::AIMode::Hard, AI::AIMode::ExtremeHard};

struct LabOptions {
    std::filesystem::path assetsRoot;
    std::filesystem::path assetsOverlay;
    // Matches per row (levels, search's final round, first-mover) or per cell (kinds).
    int seeds = 200;
    // The first match seed; the batch uses seed0, seed0 + 1, …, the same for every row (paired).
    std::uint64_t seed0 = 1;
    int workers = 1;
    // Extra players (levels), the player (first-mover).
    std::vector<std::string> players;
    AI::AIMode level = AI::AIMode::ExtremeHard;
    // Search: candidates in the first round, builds printed.
    int candidates = 600;
    int top = 8;
    // A picture of the table: .svg
    std::filesystem::path picture;
};

// Everything a batch needs to play one match.
struct LabContext {
    LabOptions options;
    Catalogue catalogue;
    explicit LabContext(LabOptions o);
    // One match: `setup` gives the mode and level, `seed` the match seed.
    JobResult Play(PlayMode mode, AI::AIMode level, std::uint64_t seed,
                   const MovePolicy& policy) const;
    // The same match's replay script.
    std::string Script(PlayMode mode, AI::AIMode level, std::uint64_t seed,
                       const MovePolicy& policy) const;
};

// The computer's tally at each level against each player.
struct LevelsTable {
    std::vector<std::string> players;
    std::vector<std::array<Tally, kLevels.size()>> computer;
    bool Ordered(std::size_t player) const;
};
std::vector<std::string> ReferencePlayers();
LevelsTable MeasureLevels(const LabContext& ctx, const std::vector<PlayerPlan>& players);
void PrintLevels(const LevelsTable& t, std::ostream& out);
std::string LevelsSvg(const LevelsTable& t);

// Lane duels: kind i as team A against kind j as team B on lane l, the other four lanes holding
// the same filler on both sides (they tie and cancel out). A duel scores 1 for A's win,
// 0.5 for a draw.
struct KindsTable {
    std::vector<EHorse> kinds;  // catalogue order
    std::vector<int> price;
    EHorse filler = EHorse::None;
    int seeds = 0;
    // points[l][i][j], summed over seeds; unfinished matches are left out of `played`.
    std::vector<std::vector<std::vector<double>>> points;
    std::vector<std::vector<std::vector<int>>> played;
    // Kind i's rate against kind j on lane `lane` (0: every lane), taking both sides' seats.
    double Rate(std::size_t i, std::size_t j, int lane = 0) const;
    // Against every kind / every other kind of its own price, on a lane (0: every lane).
    double VsField(std::size_t i, int lane = 0) const;
    double VsOwnPrice(std::size_t i, int lane = 0) const;
};
// The catalogue's kinds, cheapest first and in catalogue order within a price: the order of the
// lab's kind tables.
std::vector<const horseUnit*> CheapestFirst(const Catalogue& catalogue);
KindsTable MeasureKinds(const LabContext& ctx);
// The cheapest kind (first in the catalogue among equals) whose skill, if any, only changes its
// own numbers, and without a rule of its own (the lady passes, the executioner silences): it
// ties its twin on every lane.
EHorse DuelFiller(const Catalogue& catalogue);
// One cell of the matrix: `a` as team A against `b` as team B on `lane`, fillers elsewhere (A
// and B buy their fillers in turn, the duelling kinds last, so a skill that acts on placement
// finds its allies on the board).
JobResult PlayDuel(const LabContext& ctx, EHorse filler, EHorse a, EHorse b, int lane,
                   std::uint64_t seed);
void PrintKinds(const KindsTable& t, std::ostream& out);

// Whether a skill acts on lanes other than its owner's (the next lane, the neighbours, any lane).
bool ActsAcrossLanes(const std::string& skill);
// A player's coins at the start of a match.
inline constexpr int kPlayerCoins = 10;
// The lane of the kind in a neighbour setup; its neighbour stands on the next lane.
inline constexpr int kNeighbourLane = 2;
// Neighbour setups: kind k as one side on kNeighbourLane against kind j of any price, the same
// neighbour kind n on the next lane for both sides, fillers elsewhere, where the coins buy both
// sides. Scored by whole matches, both seats: 1 for k's side winning, 0.5 for a draw.
struct NeighbourTable {
    std::vector<EHorse> kinds;  // as the duel matrix orders them
    std::vector<int> price;
    std::vector<std::string> skill;
    EHorse filler = EHorse::None;
    int fillerPrice = 1;
    int seeds = 0;
    // points[k][j][n], summed over seeds and seats.
    std::vector<std::vector<std::vector<double>>> points;
    std::vector<std::vector<std::vector<int>>> played;
    // Whether a player's coins buy k with neighbour n and the fillers.
    bool Affordable(std::size_t k, std::size_t n) const;
    double Rate(std::size_t k, std::size_t j, std::size_t n) const;
    // Against the other kinds of its price, over every affordable neighbour of that price; -1
    // when none is.
    double RateWithPrice(std::size_t k, int neighbourPrice) const;
    // The settings (opponent, neighbour) in which k alone has the best rate of its price: against
    // opponents of its own price only, or against opponents of every price (on a real board a
    // kind meets whatever the other side put on its lane).
    struct Setting {
        std::size_t opponent = 0;
        std::size_t neighbour = 0;
        double rate = 0;
    };
    enum class Opponents { OwnPrice, EveryPrice };
    std::vector<Setting> AloneBest(std::size_t k, Opponents opponents) const;
};
NeighbourTable MeasureNeighbours(const LabContext& ctx);
void PrintNeighbours(const NeighbourTable& t, std::ostream& out);
// The kinds that are the only best of their price in no lane duel setting and no neighbour
// setup (with opponents of their own price, or of every price).
std::vector<EHorse> NeverAloneBest(const KindsTable& duels, const NeighbourTable& neighbours,
                                   NeighbourTable::Opponents opponents);
std::string KindsSvg(const KindsTable& t, const NeighbourTable& neighbours);

// Candidates against one level, best first.
struct SearchEntry {
    PlayerPlan player;
    Tally tally;  // the player's side
};
std::vector<SearchEntry> Search(const LabContext& ctx);
void PrintSearch(const std::vector<SearchEntry>& best, AI::AIMode level, std::ostream& out);
std::string SearchSvg(const std::vector<SearchEntry>& best, AI::AIMode level);

// Two-player matches with the same player on both sides: team A's tally (A moves first).
Tally MeasureFirstMover(const LabContext& ctx, const PlayerPlan& player);
void PrintFirstMover(const Tally& a, const std::string& player, std::ostream& out);

// Each match of `player` against `level` on the batch's seeds: its result and the script that
// replays it in the runner (`fivelanes --headless --script`), so a lost match can be read move
// by move with the computer's reasons.
void PrintMatches(const LabContext& ctx, const PlayerPlan& player, AI::AIMode level,
                  std::ostream& out);

// `fivelanes lab COMMAND`: runs it, prints the table, writes the picture if asked.
int RunLab(const std::string& command, const LabOptions& options, std::ostream& out);

}  // namespace fivelanes::lab
