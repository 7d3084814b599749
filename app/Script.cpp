#include "app/Script.h"

#include <fmt/format.h>
#include <charconv>

namespace fivelanes {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

struct Fail {
    std::string why;
};

Team ReadTeam(std::string_view word) {
    if (word == "A") return Team::A;
    if (word == "B") return Team::B;
    throw Fail{fmt::format("unknown team \"{}\" (A or B)", word)};
}

std::optional<EHorse> ReadKind(std::string_view word) {
    if (word == "cheapest") return std::nullopt;
    auto kind = ParseHorse(word);
    if (!kind || *kind == EHorse::None)
        throw Fail{fmt::format("unknown horse kind \"{}\" (a kind's name or cheapest)", word)};
    return kind;
}

int ReadLane(std::string_view word) {
    int lane = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), lane);
    if (ec != std::errc{} || end != word.data() + word.size() || lane < 1 || lane > kLaneCount)
        throw Fail{fmt::format("lane \"{}\" is not a lane number 1 to {}", word, kLaneCount)};
    return lane;
}

double ReadSeconds(std::string_view word) {
    double s = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), s);
    if (ec != std::errc{} || end != word.data() + word.size() || !(s >= 0) || s > 1e6)
        throw Fail{fmt::format("\"{}\" is not a number of seconds", word)};
    return s;
}

std::uint64_t ReadSeed(std::string_view word) {
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), seed);
    if (ec != std::errc{} || end != word.data() + word.size())
        throw Fail{fmt::format("\"{}\" is not a seed (a non-negative integer)", word)};
    return seed;
}

void Arity(const std::vector<std::string_view>& w, std::size_t n, const char* usage) {
    if (w.size() != n) throw Fail{fmt::format("expected \"{}\"", usage)};
}

AI::AIMode ReadLevel(std::string_view word) {
    auto level = AI::ParseAIMode(word);
    if (!level)
        throw Fail{fmt::format("unknown level \"{}\" (Easy, Normal, Hard or ExtremeHard)", word)};
    return *level;
}

// mode two-players · mode ai LEVEL · mode random [LEVEL]
void ReadMode(const std::vector<std::string_view>& w, PlayMode& mode,
              std::optional<AI::AIMode>& level) {
    constexpr const char* usage = "mode two-players|ai LEVEL|random [LEVEL]";
    if (w.size() < 2) throw Fail{fmt::format("expected \"{}\"", usage)};
    level.reset();
    if (w[1] == "two-players") {
        Arity(w, 2, "mode two-players");
        mode = PlayMode::TwoPlayers;
    } else if (w[1] == "ai") {
        Arity(w, 3, "mode ai Easy|Normal|Hard|ExtremeHard");
        mode = PlayMode::Computer;
        level = ReadLevel(w[2]);
    } else if (w[1] == "random") {
        if (w.size() != 2 && w.size() != 3)
            throw Fail{"expected \"mode random [Easy|Normal|Hard|ExtremeHard]\""};
        mode = PlayMode::Random;
        if (w.size() == 3) level = ReadLevel(w[2]);
    } else {
        throw Fail{fmt::format("unknown mode \"{}\" (two-players, ai or random)", w[1])};
    }
}

}  // namespace

std::variant<Script, ScriptError> ParseScript(std::string_view text) {
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        ++lineNo;
        try {
            auto w = Words(line);
            if (!w.empty()) {
                std::string_view cmd = w[0];
                ScriptCommand c;
                c.line = lineNo;
                bool setting = false;
                if (cmd == "seed") {
                    Arity(w, 2, "seed N");
                    script.seed = ReadSeed(w[1]);
                    setting = true;
                } else if (cmd == "mode") {
                    PlayMode mode = PlayMode::TwoPlayers;
                    std::optional<AI::AIMode> level;
                    ReadMode(w, mode, level);
                    if (!script.commands.empty() &&
                        script.commands.back().kind == ScriptCommand::Kind::Menu) {
                        // The next match of the run, chosen in the menu.
                        c.kind = ScriptCommand::Kind::Mode;
                        c.mode = mode;
                        c.level = level;
                    } else {
                        if (!script.commands.empty())
                            throw Fail{"mode must come before the first move or right after menu"};
                        script.mode = mode;
                        // The random mode starts at the record's own level (Easy) unless named.
                        script.level = level.value_or(AI::AIMode::Easy);
                        setting = true;
                    }
                } else if (cmd == "pick") {
                    Arity(w, 3, "pick A|B KIND|cheapest");
                    c.kind = ScriptCommand::Kind::Pick;
                    c.team = ReadTeam(w[1]);
                    c.horse = ReadKind(w[2]);
                } else if (cmd == "place") {
                    Arity(w, 3, "place A|B LANE");
                    c.kind = ScriptCommand::Kind::Place;
                    c.team = ReadTeam(w[1]);
                    c.lane = ReadLane(w[2]);
                } else if (cmd == "point") {
                    Arity(w, 3, "point A|B LANE");
                    c.kind = ScriptCommand::Kind::Point;
                    c.team = ReadTeam(w[1]);
                    c.lane = ReadLane(w[2]);
                } else if (cmd == "buy") {
                    Arity(w, 4, "buy A|B KIND|cheapest LANE");
                    c.kind = ScriptCommand::Kind::Buy;
                    c.team = ReadTeam(w[1]);
                    c.horse = ReadKind(w[2]);
                    c.lane = ReadLane(w[3]);
                } else if (cmd == "undo") {
                    Arity(w, 2, "undo A|B");
                    c.kind = ScriptCommand::Kind::Undo;
                    c.team = ReadTeam(w[1]);
                } else if (cmd == "start") {
                    Arity(w, 1, "start");
                    c.kind = ScriptCommand::Kind::Start;
                } else if (cmd == "wait") {
                    Arity(w, 2, "wait SECONDS");
                    c.kind = ScriptCommand::Kind::Wait;
                    c.seconds = ReadSeconds(w[1]);
                } else if (cmd == "end") {
                    Arity(w, 1, "end");
                    c.kind = ScriptCommand::Kind::End;
                } else if (cmd == "menu") {
                    Arity(w, 1, "menu");
                    c.kind = ScriptCommand::Kind::Menu;
                } else {
                    throw Fail{fmt::format("unknown command \"{}\"", cmd)};
                }
                if (setting && !script.commands.empty())
                    throw Fail{fmt::format("{} must come before the first move", cmd)};
                if (!setting) script.commands.push_back(c);
            }
        } catch (const Fail& f) {
            return ScriptError{lineNo, f.why};
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return script;
}

}  // namespace fivelanes
