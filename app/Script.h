#pragma once
// The script language of the headless runner: one command a line, `#` starts a comment.
//   seed N · mode two-players|ai LEVEL|random [LEVEL] · pick A|B KIND|cheapest · place A|B LANE ·
//   buy A|B KIND|cheapest LANE · undo A|B · point A|B LANE · start · wait SECONDS · end · menu ·
//   pause · resume · sound music|effects on|off · expect music NAME|none · code · replay
// `point` rests the pointer on that side's marker of the lane (as a mouse or a held finger does).
// `seed` and `mode` set up the match and come before the first move. `menu` returns from the end
// scene to the menu; a `mode` line right after it starts the next match of the run.
//   handoff · pause · resume · restart · quit · inspect A|B LANE · inspect card KIND|cheapest ·
//   rematch · next · expect banner TEXT · expect end TEXT
// `handoff` taps the two-player hand-off cover (any move taps it first too); `pause` presses
// Escape; `resume`, `restart` and `quit` click the pause overlay's buttons (the last two open it
// first); `quit` ends at the menu, where a `mode` line may follow. `inspect` is a long press on a
// lane marker or a card: the tooltip must show. `rematch` and `next` click the end scene's
// buttons. `expect banner` looks for TEXT in the turn banner (the hand-off cover while it is up),
// `expect end` among the end scene's texts; one that does not hold fails the run.
// `pause` and `resume` press the pause button. `sound` switches music or effects as the sound
// control does (before the first move it holds from the start, in the menu). `expect music`
// checks the piece the player hears (`none`: silence, as while muted or paused). `code` prints the
// match code of the match so far ("code: <CODE>"; after `end`, of the whole match). `replay`
// clicks the end scene's "回放": the match plays again from its first move (`end` waits for it).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ai/AIConfig.h"
#include "battle/BattleTypes.h"

namespace fivelanes {

// Against the computer and in the random mode team B is the computer: the script moves team A.
enum class PlayMode { TwoPlayers, Computer, Random };

struct ScriptCommand {
    enum class Kind {
        Pick,
        Place,
        Buy,
        Undo,
        Start,
        Wait,
        End,
        Menu,
        Mode,
        Point,
        Handoff,
        Pause,
        Resume,
        Restart,
        Quit,
        Inspect,
        InspectCard,
        Rematch,
        Next,
        ExpectBanner,
        ExpectEnd,
        Sound,
        ExpectMusic,
        Code,
        ReplayMatch
    };
    Kind kind = Kind::End;
    int line = 0;  // 1-based line of the file
    Team team = Team::None;
    std::optional<EHorse> horse;  // empty: the cheapest card on offer
    int lane = 0;
    double seconds = 0;
    // ExpectBanner, ExpectEnd: the words to find on the screen.
    std::string text;
    // Mode: the next match's mode, and its level when the line names one.
    PlayMode mode = PlayMode::TwoPlayers;
    std::optional<AI::AIMode> level;
    // Sound: music (else effects) switched on or off. ExpectMusic: the piece, "" for none.
    bool music = true;
    bool on = true;
    std::string piece;
    bool operator==(const ScriptCommand&) const = default;
};

struct Script {
    std::optional<std::uint64_t> seed;
    std::optional<PlayMode> mode;
    // The computer's level (Computer), or the random mode's starting level (Random).
    AI::AIMode level = AI::AIMode::Easy;
    // Sound settings from the start of the run (`sound` lines before the first move).
    std::optional<bool> musicOn;
    std::optional<bool> effectsOn;
    std::vector<ScriptCommand> commands;
    bool operator==(const Script&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string why;
};

inline constexpr int kLaneCount = 5;

// Limits that keep a script's run bounded: `wait` as long as `end` may run, and a script of at
// most this many lines and bytes.
inline constexpr double kMaxWaitSeconds = 600;
inline constexpr int kMaxScriptLines = 100000;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;
inline constexpr std::size_t kMaxScriptBytes = 8u << 20;

// Parses a whole script; the first malformed line is reported.
std::variant<Script, ScriptError> ParseScript(std::string_view text);

// A seed as the `seed` line and --seed take it: a decimal integer from 0 to 2^64 - 1.
std::optional<std::uint64_t> ParseSeed(std::string_view word);

// The script line of one command, as ParseScript reads it back.
std::string ScriptLine(const ScriptCommand& command);
// The whole script: its settings (seed, mode, sound) first, then one line per command.
// ParseScript reads it back to the same script, apart from the commands' line numbers.
std::string PrintScript(const Script& script);

}  // namespace fivelanes
