#pragma once
// The active shop as the game core, the lanes and the computer opponent see it: the standard shop
// or the random-mode repository.
#include <map>
#include <memory>

#include "battle/BattleTypes.h"

class PlayerInfo;
namespace engine {
class Text;
}

namespace Shop {

class IShop {
  public:
    virtual ~IShop() = default;
    // Buys a horse of `type` for the side whose turn it is and puts it on lane number `num`
    // (1 to the number of lanes); true once it stands on the lane and the turn has passed.
    virtual bool AIShopRequest(EHorse type, int num) = 0;
    // Passes the turn; called by a lane after every successful placement.
    virtual void NextRound() = 0;
    // The label that shows `team`'s coins from the moment its record is made; null when the shop
    // hands its labels over in SetPlayerInfo instead.
    virtual engine::Text* CoinText(Team team) const = 0;
    // Both sides' records, made by the game core when the match is set up.
    virtual void SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>> dic) = 0;
    // Team A's horse went on a lane face down (two players share the device): its coin label
    // must not give its price away.
    virtual void SetCoinTextUnknown(int itemPrice) = 0;
};

}  // namespace Shop
