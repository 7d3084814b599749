/*
 * Runs batches of matches between scripted players and reports the results as text tables and
 * optional pictures. RunLab picks the experiment by its command name. The measuring functions here
 * spread matches over RunJobs and gather them into tallies, which the Print and Svg functions then
 * format. Each match goes through PlayWith, which sets up a script with a seed, mode and level and
 * lets a policy make the moves. The LabContext carries the options and the catalogue that all
 * experiments read.
 */
#include "app/lab/Lab.h"

#include <fmt/format.h>

#include <fstream>
#include <streambuf>

#include "app/lab/LabSvg.h"

namespace fivelanes::lab {
namespace {

// Swallows the match's log: the lab reads only the result.
class NullBuffer : public std::streambuf {
  protected:
    // Returning the character, and below the full count, reports success, so the stream over this
    // buffer does not go into a failed state.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

MatchOutcome PlayWith(const LabContext& ctx, PlayMode mode, AI::AIMode level, std::uint64_t seed,
                      const MovePolicy& policy, std::ostream& out) {
    RunnerOptions options;
    options.assetsRoot = ctx.options.assetsRoot;
    options.assetsOverlay = ctx.options.assetsOverlay;
    fivelanes::Script setup;
    setup.seed = seed;
    setup.mode = mode;
    setup.level = level;
    return PlayMatch(options, setup, policy, out);
}

void WritePicture(const std::filesystem::path& path, const std::string& svg, std::ostream& out) {
    // An empty path means that no picture was asked for.
    if (path.empty()) return;
    std::ofstream file(path, std::ios::binary);
    file << svg;
    // A file that could not be opened is caught here too, because the stream stays failed through
    // the write.
    if (!file) throw std::runtime_error("cannot write " + path.string());
    out << fmt::format("picture: {}\n", path.string());
}

}  // namespace

LabContext::LabContext(LabOptions o)
    : options(std::move(o)),
      catalogue(Catalogue::Load(options.assetsRoot, options.assetsOverlay)) {}

JobResult LabContext::Play(PlayMode mode, AI::AIMode level, std::uint64_t seed,
                           const MovePolicy& policy) const {
    // The buffer and stream are local to the call, so matches running side by side do not share
    // them. The buffer comes first because the stream points to it and must be destroyed before
    // it.
    NullBuffer null;
    std::ostream out(&null);
    MatchOutcome m = PlayWith(*this, mode, level, seed, policy, out);
    JobResult r;
    r.finished = m.finished;
    // Results are kept in narrow integers, since a batch holds one per match; a score has to fit
    // in 16 bits.
    r.winner = static_cast<std::int8_t>(m.winner);
    r.scoreA = static_cast<std::int16_t>(m.scoreA);
    r.scoreB = static_cast<std::int16_t>(m.scoreB);
    return r;
}

std::string LabContext::Script(PlayMode mode, AI::AIMode level, std::uint64_t seed,
                               const MovePolicy& policy) const {
    NullBuffer null;
    std::ostream out(&null);
    return PlayWith(*this, mode, level, seed, policy, out).script;
}

std::vector<std::string> ReferencePlayers() {
    return {"greedy", "mixed", "random"};
}

bool LevelsTable::Ordered(std::size_t player) const {
    std::vector<Interval> row;
    // The row follows the order of kLevels, so the answer is about levels that rise in that order.
    for (const Tally& t : computer[player]) row.push_back(t.winInterval());
    return StrictlyRising(row);
}

LevelsTable MeasureLevels(const LabContext& ctx, const std::vector<PlayerPlan>& players) {
    const std::size_t seeds = static_cast<std::size_t>(ctx.options.seeds);
    const std::size_t perPlayer = kLevels.size() * seeds;
    // One flat job index encodes player, level and seed, with the seed changing fastest. With 100
    // seeds and, say, three levels, perPlayer is 300, and job 450 is player 1, level 1, seed0 +
    // 50. Every player and level meets the same seeds, which is what makes the comparison paired.
    // Each job makes its own player, so no policy is shared between jobs.
    auto results = RunJobs(
        players.size() * perPlayer,
        [&](std::size_t i) {
            const PlayerPlan& p = players[i / perPlayer];
            const AI::AIMode level = kLevels[(i % perPlayer) / seeds];
            const std::uint64_t seed = ctx.options.seed0 + i % seeds;
            return ctx.Play(PlayMode::Computer, level, seed,
                            MakePlayer(p, Team::A, seed, ctx.catalogue));
        },
        ctx.options.workers, "levels");
    LevelsTable t;
    for (const PlayerPlan& p : players) t.players.push_back(p.name);
    t.computer.resize(players.size());
    // Undoes the same index arithmetic, so it must change together with the job above. The
    // measured player has side A, so the tally is taken for Team::B, the computer.
    for (std::size_t i = 0; i < results.size(); ++i)
        t.computer[i / perPlayer][(i % perPlayer) / seeds].Add(results[i].finished,
                                                               results[i].Winner(), Team::B);
    return t;
}

void PrintLevels(const LevelsTable& t, std::ostream& out) {
    // The heading and the rows below use the same column widths; change them together to keep the
    // table aligned.
    out << fmt::format("{:<40} {:<12} {:>6} {:>6} {:>6} {:>4}  {}\n", "player", "level", "won",
                       "drawn", "lost", "open", "computer wins % [95%]");
    for (std::size_t p = 0; p < t.players.size(); ++p) {
        for (std::size_t l = 0; l < kLevels.size(); ++l) {
            const Tally& c = t.computer[p][l];
            out << fmt::format("{:<40} {:<12} {:>6} {:>6} {:>6} {:>4}  {}\n", t.players[p],
                               AI::ToText(kLevels[l]), c.wins, c.draws, c.losses, c.unfinished,
                               Percent(c.winRate(), c.winInterval()));
        }
        out << fmt::format("{:<40} levels strictly ordered with separate intervals: {}\n",
                           t.players[p], t.Ordered(p) ? "yes" : "no");
    }
}

std::string LevelsSvg(const LevelsTable& t) {
    std::vector<BarGroup> groups;
    for (std::size_t p = 0; p < t.players.size(); ++p) {
        BarGroup g;
        // Titles over 28 bytes are cut to 28 and get an ellipsis, while one of exactly 28 stays
        // whole.
        g.title = t.players[p].size() > 28 ? t.players[p].substr(0, 28) + "…" : t.players[p];
        for (std::size_t l = 0; l < kLevels.size(); ++l)
            g.bars.push_back({std::string(AI::ToText(kLevels[l])), t.computer[p][l].winRate(),
                              t.computer[p][l].winInterval()});
        groups.push_back(g);
    }
    return BarsSvg("The computer's wins at each level, per player (95% intervals)", groups);
}

Tally MeasureFirstMover(const LabContext& ctx, const PlayerPlan& player) {
    auto results = RunJobs(
        static_cast<std::size_t>(ctx.options.seeds),
        [&](std::size_t i) {
            const std::uint64_t seed = ctx.options.seed0 + i;
            // Both sides follow the same plan and seed, each through a policy of its own, so a
            // difference in wins comes from the side and not from the plan. The level is only
            // there to fill the parameter, as neither side is the computer.
            return ctx.Play(PlayMode::TwoPlayers, AI::AIMode::Easy, seed,
                            BothSides(MakePlayer(player, Team::A, seed, ctx.catalogue),
                                      MakePlayer(player, Team::B, seed, ctx.catalogue)));
        },
        ctx.options.workers, "first-mover");
    Tally a;
    // Counted from A's side, so the losses in this tally are B's wins.
    for (const JobResult& r : results) a.Add(r.finished, r.Winner(), Team::A);
    return a;
}

void PrintFirstMover(const Tally& a, const std::string& player, std::ostream& out) {
    out << fmt::format("two players, {} on both sides, {} matches\n", player,
                       a.played() + a.unfinished);
    out << fmt::format("first mover (A) won {}, second (B) won {}, drawn {}, unfinished {}\n",
                       a.wins, a.losses, a.draws, a.unfinished);
    // Guards the division below when not one match was decided.
    if (a.decided())
        out << fmt::format("first mover's share of decided matches: {}\n",
                           Percent(double(a.wins) / a.decided(), Wilson(a.wins, a.decided())));
    else
        out << "first mover's share of decided matches: none was decided\n";
}

// Plays its matches one after another, so the scripts are printed in seed order, each under a
// heading line that starts with "#".
void PrintMatches(const LabContext& ctx, const PlayerPlan& player, AI::AIMode level,
                  std::ostream& out) {
    for (int i = 0; i < ctx.options.seeds; ++i) {
        const std::uint64_t seed = ctx.options.seed0 + static_cast<std::uint64_t>(i);
        NullBuffer null;
        std::ostream log(&null);
        MatchOutcome m = PlayWith(ctx, PlayMode::Computer, level, seed,
                                  MakePlayer(player, Team::A, seed, ctx.catalogue), log);
        // The finished flag is tested first, so an unfinished match is never reported under a
        // winner's name.
        const char* winner = !m.finished           ? "unfinished"
                             : m.winner == Team::A ? "A"
                             : m.winner == Team::B ? "B"
                                                   : "None";
        out << fmt::format("# seed {}: {} against {}: A={} B={} winner={}\n", seed, player.name,
                           AI::ToText(level), m.scoreA, m.scoreB, winner);
        out << m.script << "\n";
    }
}

int RunLab(const std::string& command, const LabOptions& options, std::ostream& out) {
    LabContext ctx(options);
    // Turns a parse failure into an exception that carries the parser's message, so the commands
    // below can use the plan directly.
    auto parse = [&](const std::string& text) {
        std::string error;
        auto p = ParsePlayer(text, ctx.catalogue, &error);
        if (!p) throw std::invalid_argument(error);
        return *p;
    };
    if (command == "levels") {
        std::vector<PlayerPlan> players;
        // The reference players come first and the requested ones after them. All names are parsed
        // before the first match, so a bad one stops the command before any work is done.
        for (const std::string& name : ReferencePlayers()) players.push_back(parse(name));
        for (const std::string& name : options.players) players.push_back(parse(name));
        out << fmt::format("levels: {} paired seeds from {}\n", options.seeds, options.seed0);
        LevelsTable t = MeasureLevels(ctx, players);
        PrintLevels(t, out);
        WritePicture(options.picture, LevelsSvg(t), out);
    } else if (command == "kinds") {
        KindsTable t = MeasureKinds(ctx);
        PrintKinds(t, out);
        NeighbourTable nb = MeasureNeighbours(ctx);
        PrintNeighbours(nb, out);
        for (auto opponents :
             {NeighbourTable::Opponents::OwnPrice, NeighbourTable::Opponents::EveryPrice}) {
            std::string never;
            // Each kind brings its own leading space, as does " none", which is why the format has
            // no space after the colon.
            for (EHorse k : NeverAloneBest(t, nb, opponents))
                never += fmt::format(" {}", ToText(k));
            out << fmt::format(
                "kinds never alone best at their price (duels or neighbour setups, opponents of "
                "{}):{}\n",
                opponents == NeighbourTable::Opponents::OwnPrice ? "their own price"
                                                                 : "every price",
                never.empty() ? " none" : never);
        }
        WritePicture(options.picture, KindsSvg(t, nb), out);
    } else if (command == "search") {
        auto best = Search(ctx);
        PrintSearch(best, options.level, out);
        WritePicture(options.picture, SearchSvg(best, options.level), out);
    } else if (command == "first-mover") {
        std::vector<std::string> names = options.players;
        // Two of the reference players stand in when none was named.
        if (names.empty()) names = {"greedy", "random"};
        for (const std::string& name : names) {
            Tally a = MeasureFirstMover(ctx, parse(name));
            PrintFirstMover(a, name, out);
        }
    } else if (command == "matches") {
        // Only the first player is used, and front() needs a list that is not empty.
        if (options.players.empty()) throw std::invalid_argument("lab matches needs a --player");
        PrintMatches(ctx, parse(options.players.front()), options.level, out);
    } else {
        throw std::invalid_argument("unknown lab command \"" + command +
                                    "\" (levels, kinds, search, first-mover, matches)");
    }
    return 0;
}

}  // namespace fivelanes::lab
