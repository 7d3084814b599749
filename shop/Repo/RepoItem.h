#pragma once
// A card of the random-mode repository. It is a shop card (same children, same description
// pop-up) that the repository stocks before the first frame; a click asks the repository for the
// kind. The same card can be bought again in a later turn.
#include "battle/BattleTypes.h"
#include "engine/Object.h"
#include "shop/ShopItem.h"

class HorseFactory;

namespace Shop::Repo {

class RepoManager;

class RepoItem : public ShopItem {
  public:
    engine::Ref<RepoManager> _repoManager;

    void Init(HorseFactory* horseFactory, RepoManager* repoManager);
    // Makes the card offer `type`: its price, numbers, description and picture.
    void SetType(EHorse type);

    // The repository stocks the card; it neither looks up the shop nor registers anywhere.
    void Start() override {}
    void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace Shop::Repo
