#pragma once
// The match code: a short text of letters and digits that holds everything that decides a
// match (its mode and level, the random source's state when the match began, and every move
// the players made), so that the match can be replayed anywhere from it.
//
// The code is a bit stream written in base 32 (digits and the capital letters without I, L, O
// and U, which read like 1, 1, 0 and V), then one check character (a CRC-5 of the stream, so
// that any single mistyped character is caught). Reading is forgiving the way people are:
// lower case, spaces and dashes are fine, and O, I and L read as 0, 1 and 1.
//   format 4 bits · content digest 10 bits · mode 2 bits · level 2 bits · the run's random-mode
//   level 2 bits · random state 64 bits ·
//   moves, 8 bits each: kind 5 bits (1-21), then 3 bits: lane 1-5 (bought and placed there),
//   0 (bought, then undone), 6 (refused: too few coins) · the fight, when it began: kind 0 and
//   7 (played to the end), or kind 0 and 6 and 16 bits of frames (stopped that many frames in).
// The content digest is of the horse catalogue and the computer's tables: a code made with
// other data is refused, never replayed wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "battle/AIMode.h"
#include "battle/BattleTypes.h"

class GameCore;

namespace MatchCodes {

inline constexpr int kFormat = 1;

enum class Mode : std::uint8_t { TwoPlayers, Computer, Random };

struct Move {
    static constexpr int kUndone = 0;
    static constexpr int kRefused = 6;
    EHorse horse = EHorse::None;
    int lane = 0;  // 1-5, or kUndone, kRefused
    bool operator==(const Move&) const = default;
};

struct MatchCode {
    Mode mode = Mode::TwoPlayers;
    AI::AIMode level = AI::AIMode::Easy;
    // The random mode's level the run had reached (the end of every match logs it).
    AI::AIMode randomModeLevel = AI::AIMode::Easy;
    std::uint64_t randomState = 0;
    std::vector<Move> moves;
    bool started = false;
    // Started and stopped this many logic steps (1/60 s of game time each) into the fight (empty:
    // played to the end); the same on any device, whatever its frame rate.
    std::optional<int> fightSteps;
    bool operator==(const MatchCode&) const = default;
};

struct CodeError {
    std::string why;
};

// 10 bits of the horse catalogue's and the computer's tables' files ("HorseSO", "AIConfigs").
std::uint16_t ContentDigest();
std::string Encode(const MatchCode& code, std::uint16_t digest);
// The match, or the reason the text is not a code of this version.
std::variant<MatchCode, CodeError> Decode(std::string_view text, std::uint16_t digest);

// The code of the match `core` plays or played: its mode, its start, and its moves so far
// (a purchase not yet placed is left out).
MatchCode FromMatch(const GameCore& core);

// "buy 高级骑士 on lane 1", "buy 淑女, then undo", "try 冠军 with too few coins".
std::string Describe(const Move& move);

}  // namespace MatchCodes
