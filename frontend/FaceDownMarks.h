#pragma once
// FaceDownMarks: a card back on every lane end whose horse lies face down, so that the other
// side sees that the lane is taken but not by what. Each lane marker carries an inactive child
// "CardBack"; this turns it on while that end's horse is hiding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/RoadManager.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Scene;
}
class RoadInfo;
class FaceDownMarks : public engine::Behaviour {
  public:
    static constexpr const char* kCardBack = "CardBack";

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<RoadManager> roads_;
    // Each lane's two ends (which the lane makes once) and card backs (A's end, B's end), looked
    // up once and kept while they live; the backs also as plain pointers, trusted while the
    // lane's scene keeps its structure stamp (nothing made, destroyed or
    // reparented there since).
    struct Backs {
        // The lane, and its attachment number (another lane made later at its address has
        // another).
        const Road* road = nullptr;
        std::uint64_t seq = 0;
        std::array<std::shared_ptr<RoadInfo>, 2> ends;
        std::array<engine::Ref<engine::Transform>, 2> back;
        std::array<engine::Transform*, 2> kept{};
        const engine::Scene* scene = nullptr;
        std::uint64_t stamp = 0;
    };
    std::vector<Backs> backs_;
    // The last frame's inputs, for a frame that can only show what the last showed: the same
    // manager and lanes, its scene at the same structure stamp (no back, lane or horse made,
    // destroyed or (de)activated), and no tracked change anywhere (a horse put on a lane, a
    // horse turning face down or up). Only trusted while every lane and horse lives in that
    // scene.
    struct Seen {
        bool known = false;
        const RoadManager* manager = nullptr;
        const engine::Scene* scene = nullptr;
        std::uint64_t stamp = 0;
        std::uint64_t changes = 0;
        const void* roads = nullptr;
        std::size_t count = 0;
    } seen_;
    Backs& BacksAt(std::size_t i, Road& road);
    engine::Transform* BackOf(Backs& entry, Road& road, std::size_t end);
};
