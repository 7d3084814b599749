#pragma once
// The active shop as the lanes and the computer opponent see it: the standard shop or the
// random-mode repository.
#include "battle/BattleTypes.h"

namespace Shop {

class IShop {
  public:
    virtual ~IShop() = default;
    // Buys a horse of `type` for the side whose turn it is and puts it on lane number `num`
    // (1 to the number of lanes); true once it stands on the lane and the turn has passed.
    virtual bool AIShopRequest(EHorse type, int num) = 0;
    // Passes the turn; called by a lane after every successful placement.
    virtual void NextRound() = 0;
};

}  // namespace Shop
