#pragma once
// The words the whole battle speaks: horse kinds, sides, match phases and the catalogue record of
// a kind. A kind's identifier text is data: it names the kind's object template and picture and is
// what log lines print for it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"

enum class EHorse : std::int32_t {
    None = 0,
    堂吉诃德 = 1,
    初级骑士 = 2,
    荒原豚 = 3,
    飓风 = 4,
    刽子手 = 5,
    小孩 = 6,
    中级骑士 = 7,
    教官 = 8,
    救星 = 9,
    狂豚 = 10,
    淑女 = 11,
    高级骑士 = 12,
    冠军 = 13,
    执旗手 = 14,
    暴风雨 = 15,
    灯笼圆盾 = 16,
    无面 = 17,
    超级骑士 = 18,
    影子凤凰 = 19,
    蛇牙 = 20,
    魔山 = 21,
};

// Team A owns the left end of every lane and runs towards increasing x; team B the right end.
enum class Team : std::int32_t { None = 0, A = 1, B = 2 };

enum class GameState : std::int32_t { Shopping = 0, Fighting = 1 };

// Identifier texts of EHorse, indexed by value.
inline constexpr std::array<std::string_view, 22> kHorseNames = {
    "None",     "堂吉诃德", "初级骑士", "荒原豚",   "飓风",     "刽子手", "小孩",   "中级骑士",
    "教官",     "救星",     "狂豚",     "淑女",     "高级骑士", "冠军",   "执旗手", "暴风雨",
    "灯笼圆盾", "无面",     "超级骑士", "影子凤凰", "蛇牙",     "魔山"};

inline constexpr int kHorseKindCount = static_cast<int>(kHorseNames.size());

// The identifier text of a kind; "" for a value outside the enumeration.
constexpr std::string_view ToText(EHorse type) {
    auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < kHorseKindCount ? kHorseNames[static_cast<std::size_t>(i)]
                                         : std::string_view{};
}
constexpr std::string_view ToText(Team team) {
    switch (team) {
        case Team::None:
            return "None";
        case Team::A:
            return "A";
        case Team::B:
            return "B";
    }
    return {};
}
constexpr std::string_view ToText(GameState state) {
    switch (state) {
        case GameState::Shopping:
            return "Shopping";
        case GameState::Fighting:
            return "Fighting";
    }
    return {};
}

// The kind whose identifier is exactly `text` (None included); nullopt for any other text.
std::optional<EHorse> ParseHorse(std::string_view text);
std::optional<Team> ParseTeam(std::string_view text);

// The opponent of A is B and of B is A; None has none.
constexpr Team OpponentTeam(Team team) {
    return team == Team::A ? Team::B : team == Team::B ? Team::A : Team::None;
}

// A damage or speed sum held at the 32-bit bounds instead of wrapping.
constexpr std::int32_t SaturateToInt32(std::int64_t v) {
    constexpr std::int64_t lo = INT32_MIN, hi = INT32_MAX;
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

template <>
struct engine::EnumNames<EHorse> {
    static constexpr std::string_view Name(EHorse e) { return ToText(e); }
};
template <>
struct engine::EnumNames<Team> {
    static constexpr std::string_view Name(Team e) { return ToText(e); }
};
template <>
struct engine::EnumNames<GameState> {
    static constexpr std::string_view Name(GameState e) { return ToText(e); }
};

// One catalogue record: a kind's numbers as the shop, tooltip and opponent see them. `skill` names
// the skill class the kind's template carries ("Skill" for none).
struct horseUnit {
    EHorse type = EHorse::None;
    std::int32_t damage = 0;
    std::int32_t speed = 0;
    std::int32_t price = 0;
    std::string description;
    std::string skill = "Skill";
};
