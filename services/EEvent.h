#pragma once
// The game-wide events of the event bus, and their names for the log.
#include <cstdint>
#include <string_view>

#include "engine/Log.h"

namespace Services {

enum class EEvent : std::int32_t {
    BeforeLoadScene = 0,  // int: build index of the scene about to load
    AfterLoadScene = 1,   // int: build index of the scene just loaded
    OnNextRound = 2,      // (Team, int): the side to buy next, the round (from 1)
    OnGameEnd = 3,        // Team: the winner, None on a draw
};

}  // namespace Services

template <>
struct engine::EnumNames<Services::EEvent> {
    static constexpr std::string_view Name(Services::EEvent e) {
        switch (e) {
            case Services::EEvent::BeforeLoadScene:
                return "BeforeLoadScene";
            case Services::EEvent::AfterLoadScene:
                return "AfterLoadScene";
            case Services::EEvent::OnNextRound:
                return "OnNextRound";
            case Services::EEvent::OnGameEnd:
                return "OnGameEnd";
        }
        return "EEvent?";
    }
};
