#pragma once
// The computer opponent's difficulty levels. The match and the play-mode record name a level; the
// opponent's tables live above the battle, with the opponent.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Log.h"

namespace AI {

enum class AIMode : std::int32_t { Easy = 0, Normal = 1, Hard = 2, ExtremeHard = 3 };

constexpr std::string_view ToText(AIMode mode) {
    switch (mode) {
        case AIMode::Easy:
            return "Easy";
        case AIMode::Normal:
            return "Normal";
        case AIMode::Hard:
            return "Hard";
        case AIMode::ExtremeHard:
            return "ExtremeHard";
    }
    return {};
}
std::optional<AIMode> ParseAIMode(std::string_view text);

}  // namespace AI

template <>
struct engine::EnumNames<AI::AIMode> {
    static constexpr std::string_view Name(AI::AIMode e) { return AI::ToText(e); }
};
