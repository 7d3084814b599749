#pragma once
// The skill tests' board: the one match board with the thirteen skills registered and five lanes
// "Road 1" to "Road 5" (x from 0 to 10, so a lane unit is 0.5), made out of order (the manager
// sorts them by name). Horses carry a chosen skill class, put on their lanes through
// Road::SetHorse.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/Horse.h"
#include "battle/Skill.h"
#include "engine/Log.h"
#include "skills/SkillTable.h"
#include "tests/battle/Board.h"

namespace skills_test {

inline constexpr float kLaneLength = 10;
inline constexpr float kLaneUnit = kLaneLength / 20;

inline engine::WorldConfig Config(std::uint64_t seed) {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    c.seed = seed;
    return c;
}

class Board : public battle_test::Board {
  public:
    explicit Board(std::uint64_t seed = 5489u)
        : battle_test::Board(battle_test::BoardOptions{.lanes = 5,
                                                       .length = kLaneLength,
                                                       .order = {3, 1, 5, 2, 4},
                                                       .seed = seed,
                                                       .registerSkills = &RegisterSkillTable,
                                                       .faceDownA = false}) {}
};

// Log lines that contain `part` (MemorySink::Count matches whole lines).
inline std::size_t Mentions(const engine::MemorySink& log, std::string_view part) {
    return static_cast<std::size_t>(
        std::count_if(log.entries.begin(), log.entries.end(),
                      [&](const auto& e) { return e.text.find(part) != std::string::npos; }));
}

inline int Count(const Horse* horse, EStatus tag) {
    return static_cast<int>(std::count_if(horse->statuses.begin(), horse->statuses.end(),
                                          [tag](const auto& s) { return s->statusTag == tag; }));
}

inline void MoveTo(Horse* horse, float x) {
    engine::Vec3 p = horse->transform()->position();
    horse->transform()->SetPosition({x, p.y, p.z});
}

template <typename T>
T* SkillOf(const Horse* horse) {
    return dynamic_cast<T*>(horse->skill.get());
}

}  // namespace skills_test
