/*
 * Gives statuses their texts and packs several kinds into a 32-bit mask, where a kind's value is
 * its bit position.
 */
#pragma once
// The kinds of status a horse can carry during the fight.
#include <cstdint>
#include <string_view>

#include "engine/Log.h"

enum class EStatus : std::int32_t {
    Die = 0,
    Storm = 1,
    Growth = 2,
    Coach = 3,
    Savior = 4,
    End = 5,
    Boomed = 6,
    Logistics = 7,
    Rush = 8,
    Freeze = 9,
    FireHorse = 10,
    Giant = 11,
};

constexpr std::string_view ToText(EStatus status) {
    switch (status) {
        case EStatus::Die:
            return "Die";
        case EStatus::Storm:
            return "Storm";
        case EStatus::Growth:
            return "Growth";
        case EStatus::Coach:
            return "Coach";
        case EStatus::Savior:
            return "Savior";
        case EStatus::End:
            return "End";
        case EStatus::Boomed:
            return "Boomed";
        case EStatus::Logistics:
            return "Logistics";
        case EStatus::Rush:
            return "Rush";
        case EStatus::Freeze:
            return "Freeze";
        case EStatus::FireHorse:
            return "FireHorse";
        case EStatus::Giant:
            return "Giant";
    }
    return {};
}

template <>
struct engine::EnumNames<EStatus> {
    static constexpr std::string_view Name(EStatus e) { return ToText(e); }
};

// A set of kinds as bits, for asking about several kinds in one look at a horse's list.
constexpr std::uint32_t StatusBit(EStatus status) {
    // The unsigned cast turns a negative value into a large one, so a single test stops shifts of
    // 32 or more, which are undefined; such a value adds no bit. Freeze, 9, gives 512.
    const auto v = static_cast<std::uint32_t>(status);
    return v < 32 ? std::uint32_t{1} << v : 0;
}
template <typename... Kinds>
constexpr std::uint32_t StatusBits(Kinds... kinds) {
    // Die and Freeze together give 1 | 512 = 513. The fold has no value for an empty pack, so at
    // least one kind must be passed.
    return (StatusBit(kinds) | ...);
}
