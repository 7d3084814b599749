/*
 * Gives callers one view of the shop, whichever of the two managers runs it. Each constructor sets
 * one of the two references and leaves the other empty. The accessors try the ShopManager first,
 * then the RepoManager, and fall back to null, false, Team::None or an empty list when neither is
 * there. The pointers handed out are not owned by the caller.
 */
#include "app/ShopFront.h"

#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoItem.h"
#include "shop/Repo/RepoManager.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace fivelanes {

ShopFront::ShopFront(Shop::ShopManager* shop) : shop_(shop) {}
ShopFront::ShopFront(Shop::Repo::RepoManager* repo) : repo_(repo) {}

ShopFront ShopFront::Active() {
    // The repository wins if both managers are registered. With neither, the ShopFront wraps a
    // null ShopManager and tests false.
    if (auto* repo = Services::ServiceLocator::TryGet<Shop::Repo::RepoManager>())
        return ShopFront(repo);
    return ShopFront(Services::ServiceLocator::TryGet<Shop::ShopManager>());
}

Shop::HorsePutter* ShopFront::putter() const {
    if (auto* s = shop_.get()) return s->horsePutter.get();
    if (auto* r = repo_.get()) return r->_horsePutter.get();
    return nullptr;
}

bool ShopFront::ifShow() const {
    if (auto* s = shop_.get()) return s->ifShow;
    if (auto* r = repo_.get()) return r->ifShow;
    return false;
}

bool ShopFront::ifAnim() const {
    if (auto* s = shop_.get()) return s->ifAnim;
    if (auto* r = repo_.get()) return r->ifAnim;
    return false;
}

Team ShopFront::curTeam() const {
    if (auto* s = shop_.get()) return s->curTeam;
    if (auto* r = repo_.get()) return r->_curTeam;
    return Team::None;
}

engine::Button* ShopFront::openButton() const {
    if (auto* s = shop_.get()) return s->openButton.get();
    if (auto* r = repo_.get()) return r->openButton.get();
    return nullptr;
}

std::vector<Shop::ShopItem*> ShopFront::cards() const {
    std::vector<Shop::ShopItem*> out;
    if (auto* s = shop_.get()) {
        out.reserve(s->shopItems.size());
        // References that no longer lead to a card are skipped, so the list can be shorter than
        // shopItems.
        for (auto& ref : s->shopItems)
            if (auto* c = ref.get()) out.push_back(c);
    } else if (auto* r = repo_.get()) {
        for (auto& [price, list] : r->items)
            for (auto& ref : list)
                if (auto* c = ref.get()) out.push_back(c);
    }
    return out;
}

PlayerInfo* ShopFront::record(Team team) const {
    if (auto* s = shop_.get()) {
        // Looked up with find, since operator[] would insert an entry for a team that has no
        // record.
        auto it = s->playerDic.find(team);
        return it == s->playerDic.end() ? nullptr : it->second.get();
    }
    if (auto* r = repo_.get())
        return team == Team::A   ? r->_playerInfo.get()
               : team == Team::B ? r->_aiInfo.get()
                                 : nullptr;
    return nullptr;
}

}  // namespace fivelanes
