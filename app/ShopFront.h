#pragma once
// What the headless runner needs of the active shop, for either shop: the standard match's
// ShopManager or the random mode's RepoManager. Both show cards on a sliding panel behind an
// open button and hand a bought horse to a putter; they differ in where they keep these.
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/PlayerInfo.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Shop {
class HorsePutter;
class ShopItem;
class ShopManager;
namespace Repo {
class RepoManager;
}
}  // namespace Shop

namespace fivelanes {

class ShopFront {
  public:
    ShopFront() = default;
    explicit ShopFront(Shop::ShopManager* shop);
    explicit ShopFront(Shop::Repo::RepoManager* repo);

    // The match's shop, whichever of the two the scene has (empty without one).
    static ShopFront Active();

    explicit operator bool() const { return shop_ || repo_; }
    bool isRepo() const { return static_cast<bool>(repo_); }

    Shop::HorsePutter* putter() const;
    bool ifShow() const;
    bool ifAnim() const;
    // The side whose turn it is.
    Team curTeam() const;
    engine::Button* openButton() const;
    // The cards on offer, in panel order.
    std::vector<Shop::ShopItem*> cards() const;
    // The record of a side, or null.
    PlayerInfo* record(Team team) const;

  private:
    engine::Ref<Shop::ShopManager> shop_;
    engine::Ref<Shop::Repo::RepoManager> repo_;
};

}  // namespace fivelanes
