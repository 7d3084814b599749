/*
 * Stocks a repository card and passes its clicks on as requests for that card; Init must run
 * before SetType, which reads the price through the factory.
 */
#include "shop/Repo/RepoItem.h"

#include "battle/HorseFactory.h"
#include "shop/Repo/RepoManager.h"

namespace Shop::Repo {

void RepoItem::Init(HorseFactory* factory, RepoManager* repoManager) {
    horseFactory = factory;
    _repoManager = repoManager;
}

void RepoItem::SetType(EHorse kind) {
    type = kind;
    price = horseFactory->GetHorsePrice(kind);
    ShowKind();
}

void RepoItem::OnPointerClick(const engine::PointerEventData& e) {
    if (IsLook(e)) return;
    if (auto* repo = _repoManager.get()) repo->GetHorse(this);
}

}  // namespace Shop::Repo
