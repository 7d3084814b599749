/*
 * Turns a difficulty level's exact, case-sensitive text back into its value, or nullopt.
 */
#include "battle/AIMode.h"

namespace AI {

std::optional<AIMode> ParseAIMode(std::string_view text) {
    for (AIMode m : {AIMode::Easy, AIMode::Normal, AIMode::Hard, AIMode::ExtremeHard})
        if (ToText(m) == text) return m;
    return std::nullopt;
}

}  // namespace AI
