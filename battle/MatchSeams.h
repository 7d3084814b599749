#pragma once
// What the match takes from the layers above the battle: the active shop, the computer opponent,
// the win sound and the tooltip a horse carries. The upper layers fill these in (the scene layouts
// of app/ wire them before they build a scene), and each world has its own, so two matches on two
// threads never share them. An empty entry means that part is missing from the game.
#include <functional>
#include <memory>

#include "battle/AIMode.h"

class HorseFactory;
class PlayerInfo;
class RoadManager;
namespace engine {
class GameObject;
}
namespace Services {
class EventSystem;
}
namespace Shop {
class IShop;
}

// The computer opponent as the game core holds it.
class Opponent {
  public:
    virtual ~Opponent() = default;
    // True: it plays its turns as the event bus announces them; false: it sits them out.
    virtual void SetEnabled(bool value) = 0;
};

// What the game core hands the opponent it creates for team B.
struct OpponentRequest {
    std::shared_ptr<PlayerInfo> player;
    AI::AIMode difficulty = AI::AIMode::Easy;
    Services::EventSystem* eventSystem = nullptr;
    RoadManager* roadManager = nullptr;
    Shop::IShop* shop = nullptr;
    HorseFactory* horseFactory = nullptr;
};

struct MatchSeams {
    // The shop of the match: the standard shop, or the repository in the random mode; null when
    // the scene has none.
    std::function<Shop::IShop*(bool randomMode)> findShop;
    // Creates and starts the computer opponent; the game core owns what it returns.
    std::function<std::shared_ptr<Opponent>(const OpponentRequest&)> makeOpponent;
    // Plays the win sound as the match hands over to the end scene.
    std::function<void()> playWinSound;
    // Adds the tooltip to a horse template's root while the template is built.
    std::function<void(engine::GameObject* horse)> attachTooltip;

    // The seams of the current world.
    static MatchSeams& Current();
};
