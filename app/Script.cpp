/*
 * Turns script text into a Script, or into the first error with its line number. ParseScript cuts
 * the text into lines, Words splits each line into words, and ReadLine finds the command's entry
 * in a table and runs its reader. A reader either changes a setting of the Script or fills in a
 * ScriptCommand, which ReadLine then appends. Bad input is thrown as Fail from any depth and
 * caught in ParseScript, which adds the line number. Line order matters, since several readers
 * look at the commands already collected.
 */
#include "app/Script.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>

#include "engine/CharConv.h"

namespace fivelanes {
namespace {

using WordList = std::vector<std::string_view>;

// The words are views into the line, so they hold only as long as the script text does. A '#' cuts
// the line even inside a word: "undo A#x" gives "undo" and "A". Carriage returns count as blanks,
// so lines ending in CR LF read the same.
WordList Words(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    WordList out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line, and without this check they would
        // add an empty word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Thrown by the readers with the reason alone; they don't know the line number, which ParseScript
// supplies when it catches this.
struct Fail {
    std::string why;
};

Team ReadTeam(std::string_view word) {
    if (word == "A") return Team::A;
    if (word == "B") return Team::B;
    throw Fail{fmt::format("unknown team \"{}\" (A or B)", word)};
}

// An empty result is a valid answer, meaning the cheapest card, and not a failure; an unknown kind
// throws. None is refused too, even if ParseHorse accepts the word.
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
    // The whole word must be used up, so "3x" is refused although 3 was read; "0", "6" and a
    // number too large for int are refused as well.
    if (ec != std::errc{} || end != word.data() + word.size() || lane < 1 || lane > kLaneCount)
        throw Fail{fmt::format("lane \"{}\" is not a lane number 1 to {}", word, kLaneCount)};
    return lane;
}

double ReadSeconds(std::string_view word) {
    double s = 0;
    auto [end, ec] = engine::FromChars(word.data(), word.data() + word.size(), s);
    // Written as !(s >= 0) so that NaN, for which every comparison is false, is refused along with
    // negative numbers. Exactly kMaxWaitSeconds is still accepted.
    if (ec != std::errc{} || end != word.data() + word.size() || !(s >= 0) || s > kMaxWaitSeconds)
        throw Fail{fmt::format("\"{}\" is not a number of seconds", word)};
    return s;
}

}  // namespace

std::optional<std::uint64_t> ParseSeed(std::string_view word) {
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), seed);
    // from_chars takes no minus sign for an unsigned type and reports overflow, so "-1", "12a", an
    // empty word and anything above 2^64 - 1 all give an empty result.
    if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return seed;
}

namespace {

std::uint64_t ReadSeed(std::string_view word) {
    auto seed = ParseSeed(word);
    if (!seed) throw Fail{fmt::format("\"{}\" is not a seed (a non-negative integer)", word)};
    return *seed;
}

// The count n includes the command word itself, so "place A 3" has 3 words.
void Arity(const WordList& w, std::size_t n, const char* usage) {
    if (w.size() != n) throw Fail{fmt::format("expected \"{}\"", usage)};
}

AI::AIMode ReadLevel(std::string_view word) {
    auto level = AI::ParseAIMode(word);
    if (!level)
        throw Fail{fmt::format("unknown level \"{}\" (Easy, Normal, Hard or ExtremeHard)", word)};
    return *level;
}

// mode two-players · mode ai LEVEL · mode random [LEVEL]
void ReadMode(const WordList& w, PlayMode& mode, std::optional<AI::AIMode>& level) {
    constexpr const char* usage = "mode two-players|ai LEVEL|random [LEVEL]";
    if (w.size() < 2) throw Fail{fmt::format("expected \"{}\"", usage)};
    // Cleared first, so that afterwards a level is present only if the line named one.
    // ReadModeLine relies on this to tell a named level from a default.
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

using K = ScriptCommand::Kind;

// What one line adds to the script: a move appended to the commands, or a setting of the match.
struct LineContext {
    // Both references point at objects owned by the callers and are valid only while the one line
    // is being read.
    Script& script;
    ScriptCommand& command;  // line already set; filled by a move's reader
    bool setting = false;    // the line set up the match instead of adding a move
};

void ReadModeLine(const WordList& w, LineContext& at) {
    PlayMode mode = PlayMode::TwoPlayers;
    std::optional<AI::AIMode> level;
    ReadMode(w, mode, level);
    Script& script = at.script;
    // Sound lines and checks may stand between `menu` (or `quit`) and the next match's `mode`.
    auto last = std::find_if(script.commands.rbegin(), script.commands.rend(), [](const auto& c) {
        return c.kind != ScriptCommand::Kind::Sound && c.kind != ScriptCommand::Kind::ExpectMusic &&
               c.kind != ScriptCommand::Kind::Code;
    });
    // The search above runs from the newest command back past sound, expect music and code. After
    // "menu", "sound music off", a mode line still finds Menu and becomes a Mode command; after
    // "menu", "wait 1" it finds Wait and is refused below. A second mode line in a row finds Mode
    // and is refused too.
    if (last != script.commands.rend() &&
        (last->kind == ScriptCommand::Kind::Menu || last->kind == ScriptCommand::Kind::Quit)) {
        // The next match of the run, chosen in the menu.
        at.command.kind = ScriptCommand::Kind::Mode;
        at.command.mode = mode;
        at.command.level = level;
        return;
    }
    // Reached when no menu or quit precedes the line. An expect music or code line at the top of
    // the script already counts as a command here, so mode can't follow it. Before any command, a
    // repeated mode line simply replaces the earlier one.
    if (!script.commands.empty())
        throw Fail{"mode must come before the first move or right after menu or quit"};
    script.mode = mode;
    // The random mode starts at the record's own level (Easy) unless named.
    script.level = level.value_or(AI::AIMode::Easy);
    at.setting = true;
}

// sound music|effects on|off: a setting of the run before the first move, later a move.
void ReadSoundLine(const WordList& w, LineContext& at) {
    bool music = false;
    if (w[1] == "music")
        music = true;
    else if (w[1] != "effects")
        throw Fail{fmt::format("unknown sound \"{}\" (music or effects)", w[1])};
    bool on = false;
    if (w[2] == "on")
        on = true;
    else if (w[2] != "off")
        throw Fail{fmt::format("\"{}\" is not on or off", w[2])};
    // The same line has two meanings by position: with no commands yet it sets the starting state,
    // where the last such line wins; later it becomes a Sound command, run in its turn.
    if (at.script.commands.empty()) {
        (music ? at.script.musicOn : at.script.effectsOn) = on;
        at.setting = true;
        return;
    }
    at.command.kind = K::Sound;
    at.command.music = music;
    at.command.on = on;
}

// One entry per command word: how many words the line has (0: the reader checks), its usage and
// its reader. Adding a command is adding an entry here.
struct CommandEntry {
    std::string_view word;
    std::size_t words;
    const char* usage;
    void (*read)(const WordList& w, LineContext& at);
};

using K = ScriptCommand::Kind;

// inspect A|B LANE · inspect card KIND|cheapest
void ReadInspect(const WordList& w, LineContext& at) {
    // "card" is tested before the team is read, because the second word is otherwise A or B and
    // ReadTeam would throw on it.
    if (w[1] == "card") {
        at.command.kind = K::InspectCard;
        at.command.horse = ReadKind(w[2]);
        return;
    }
    at.command.kind = K::Inspect;
    at.command.team = ReadTeam(w[1]);
    at.command.lane = ReadLane(w[2]);
}

// expect music NAME|none · expect banner TEXT · expect end TEXT (TEXT: the rest of the line, its
// words joined by one space).
void ReadExpect(const WordList& w, LineContext& at) {
    constexpr const char* usage = "expect music NAME|none, expect banner TEXT or expect end TEXT";
    if (w.size() < 3) throw Fail{fmt::format("expected \"{}\"", usage)};
    if (w[1] == "music") {
        Arity(w, 3, "expect music NAME|none");
        at.command.kind = K::ExpectMusic;
        at.command.piece = w[2] == "none" ? std::string{} : std::string(w[2]);
        return;
    }
    if (w[1] == "banner")
        at.command.kind = K::ExpectBanner;
    else if (w[1] == "end")
        at.command.kind = K::ExpectEnd;
    else
        throw Fail{fmt::format("unknown expectation \"{}\" (music, banner or end)", w[1])};
    // The text is rebuilt from words, so runs of blanks shrink to one space: "expect end A   wins"
    // looks for "A wins". A '#' can't be part of the text, as Words has already cut it off.
    for (std::size_t i = 2; i < w.size(); ++i)
        at.command.text += (i > 2 ? " " : "") + std::string(w[i]);
}

// A command of one word that only says which it is.
template <K kind>
void ReadWord(const WordList&, LineContext& at) {
    // The kind is a template argument, so each instance is a plain function that fits the table's
    // read pointer.
    at.command.kind = kind;
}

// An entry with a word count of 0 has no usage text, and its reader must check the size before it
// indexes the words.
constexpr CommandEntry kCommands[] = {
    {"seed", 2, "seed N",
     [](const WordList& w, LineContext& at) {
         at.script.seed = ReadSeed(w[1]);
         at.setting = true;
     }},
    {"mode", 0, nullptr, ReadModeLine},
    {"pick", 3, "pick A|B KIND|cheapest",
     [](const WordList& w, LineContext& at) {
         at.command.kind = K::Pick;
         at.command.team = ReadTeam(w[1]);
         at.command.horse = ReadKind(w[2]);
     }},
    {"place", 3, "place A|B LANE",
     [](const WordList& w, LineContext& at) {
         at.command.kind = K::Place;
         at.command.team = ReadTeam(w[1]);
         at.command.lane = ReadLane(w[2]);
     }},
    {"point", 3, "point A|B LANE",
     [](const WordList& w, LineContext& at) {
         at.command.kind = K::Point;
         at.command.team = ReadTeam(w[1]);
         at.command.lane = ReadLane(w[2]);
     }},
    {"buy", 4, "buy A|B KIND|cheapest LANE",
     [](const WordList& w, LineContext& at) {
         at.command.kind = K::Buy;
         at.command.team = ReadTeam(w[1]);
         at.command.horse = ReadKind(w[2]);
         at.command.lane = ReadLane(w[3]);
     }},
    {"undo", 2, "undo A|B",
     [](const WordList& w, LineContext& at) {
         at.command.kind = K::Undo;
         at.command.team = ReadTeam(w[1]);
     }},
    {"start", 1, "start", [](const WordList&, LineContext& at) { at.command.kind = K::Start; }},
    {"wait", 2, "wait SECONDS",
     [](const WordList& w, LineContext& at) {
         at.command.kind = K::Wait;
         at.command.seconds = ReadSeconds(w[1]);
     }},
    {"end", 1, "end", [](const WordList&, LineContext& at) { at.command.kind = K::End; }},
    {"menu", 1, "menu", [](const WordList&, LineContext& at) { at.command.kind = K::Menu; }},
    {"handoff", 1, "handoff", ReadWord<K::Handoff>},
    {"pause", 1, "pause", ReadWord<K::Pause>},
    {"resume", 1, "resume", ReadWord<K::Resume>},
    {"restart", 1, "restart", ReadWord<K::Restart>},
    {"quit", 1, "quit", ReadWord<K::Quit>},
    {"inspect", 3, "inspect A|B LANE or inspect card KIND|cheapest", ReadInspect},
    {"rematch", 1, "rematch", ReadWord<K::Rematch>},
    {"next", 1, "next", ReadWord<K::Next>},
    {"sound", 3, "sound music|effects on|off", ReadSoundLine},
    {"code", 1, "code", [](const WordList&, LineContext& at) { at.command.kind = K::Code; }},
    {"replay", 1, "replay", ReadWord<K::ReplayMatch>},
    {"expect", 0, nullptr, ReadExpect},
};

const CommandEntry& FindCommand(std::string_view word) {
    for (const auto& entry : kCommands)
        if (entry.word == word) return entry;
    throw Fail{fmt::format("unknown command \"{}\"", word)};
}

// Reads one non-empty line into the script.
void ReadLine(const WordList& w, int lineNo, Script& script) {
    const CommandEntry& entry = FindCommand(w[0]);
    // Checked before the reader runs, which is why readers of fixed-length commands index w[1] and
    // w[2] without testing.
    if (entry.words != 0) Arity(w, entry.words, entry.usage);
    ScriptCommand command;
    command.line = lineNo;
    LineContext at{script, command};
    entry.read(w, at);
    // This catches a late seed line, whose reader doesn't look at the commands. The seed is
    // already overwritten by then, but ParseScript drops the whole script on an error.
    if (at.setting && !script.commands.empty())
        throw Fail{fmt::format("{} must come before the first move", w[0])};
    if (!at.setting) script.commands.push_back(command);
}

}  // namespace

std::variant<Script, ScriptError> ParseScript(std::string_view text) {
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    if (text.size() > kMaxScriptBytes)
        return ScriptError{
            0, fmt::format("the script has {} bytes, more than {}", text.size(), kMaxScriptBytes)};
    // The condition includes pos == size, so an empty text is read as one empty line, and
    // "start\n" takes two passes, the second with an empty line. The break below ends the loop
    // once no newline is left.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        ++lineNo;
        if (lineNo > kMaxScriptLines)
            return ScriptError{lineNo, fmt::format("more than {} lines", kMaxScriptLines)};
        if (line.size() > kMaxScriptLineBytes)
            return ScriptError{lineNo, fmt::format("the line has {} bytes, more than {}",
                                                   line.size(), kMaxScriptLineBytes)};
        try {
            if (auto w = Words(line); !w.empty()) ReadLine(w, lineNo, script);
        } catch (const Fail& f) {
            return ScriptError{lineNo, f.why};
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return script;
}

}  // namespace fivelanes
