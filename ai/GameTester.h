#pragma once
// GameTester: checks the opponent's weighted choice of a kind within one price. TestRandom draws
// 10000 kinds of price 3, each weighted by its catalogue damage, and logs for every such kind how
// often it came up next to the share its weight should give. It changes nothing in the game.
#include "battle/HorseFactory.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace AI {

class GameTester : public engine::Behaviour {
  public:
    engine::Ref<HorseFactory> horseFactory;

    // Before the first frame: fetches the catalogue from the locator.
    void Start() override;
    // Runs the test and logs one line per price-3 kind, in catalogue order.
    void TestRandom();
};

}  // namespace AI
