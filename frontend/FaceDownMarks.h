#pragma once
// FaceDownMarks: a card back on every lane end whose horse lies face down, so that the other
// side sees that the lane is taken but not by what. Each lane marker carries an inactive child
// "CardBack"; this turns it on while that end's horse is hiding.
#include <array>
#include <vector>

#include "battle/RoadManager.h"
#include "engine/Component.h"
#include "engine/Object.h"

class FaceDownMarks : public engine::Behaviour {
  public:
    static constexpr const char* kCardBack = "CardBack";

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<RoadManager> roads_;
    // Each lane's two card backs (A's end, B's end), looked up once and kept while they live.
    struct Backs {
        engine::Ref<Road> road;
        std::array<engine::Ref<engine::Transform>, 2> back;
    };
    std::vector<Backs> backs_;
    engine::Transform* BackOf(Road& road, Team team);
};
