/*
 * Finds kinds and teams by exact identifier text; "None" is a value in both, while unknown text
 * gives nullopt.
 */
#include "battle/BattleTypes.h"

std::optional<EHorse> ParseHorse(std::string_view text) {
    for (int i = 0; i < kHorseKindCount; ++i)
        if (kHorseNames[static_cast<std::size_t>(i)] == text) return static_cast<EHorse>(i);
    return std::nullopt;
}

std::optional<Team> ParseTeam(std::string_view text) {
    for (Team t : {Team::None, Team::A, Team::B})
        if (ToText(t) == text) return t;
    return std::nullopt;
}
