/*
 * Installs two functions in the current MatchSeams, one that finds the shop and one that gives a
 * horse its tooltip.
 */
#include "shop/ShopSeams.h"

#include "battle/MatchSeams.h"
#include "engine/GameObject.h"
#include "services/ServiceLocator.h"
#include "shop/HorseDesc.h"
#include "shop/Repo/RepoManager.h"
#include "shop/ShopManager.h"

namespace Shop {

void WireShopSeams() {
    MatchSeams& seams = MatchSeams::Current();
    // The service is looked up at each call, so the shops need not be registered when the seams
    // are wired.
    seams.findShop = [](bool randomMode) -> IShop* {
        if (randomMode) return Services::ServiceLocator::Get<Repo::RepoManager>();
        return Services::ServiceLocator::Get<ShopManager>();
    };
    seams.attachTooltip = [](engine::GameObject* horse) {
        horse->AddComponent<HorseDesc>()->descCanvas = HorseDesc::BoxTemplate();
    };
}

}  // namespace Shop
