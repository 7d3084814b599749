/*
 * Runs the random mode's buying phase over a fixed set of cards. GetHorse takes the coins, hands
 * the new horse to the putter and arms the undo; from there either Undo reverses the purchase or a
 * placement leads to NextRound, which disarms the undo and decides whose turn follows. The
 * computer's purchases enter through AIShopRequest and share the end flag with the player's.
 * SetPlayerInfo must deliver the records first, since a side without one does not count as able to
 * buy.
 */
#include "shop/Repo/RepoManager.h"

#include <algorithm>
#include <string>

#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/RoadManager.h"
#include "battle/StatusFactory.h"
#include "battle/Utilities.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoItem.h"
#include "shop/ShopSteps.h"

namespace Shop::Repo {
namespace {
// The key of the undo action among the open button's run-time actions.
constexpr std::size_t kUndoKey = 1;
}  // namespace

RepoManager::RepoManager() {
    MarkOther(&RepoManager::_horseFactory);
    MarkOther(&RepoManager::_roadManager);
    MarkOther(&RepoManager::_statusFactory);
    MarkOther(&RepoManager::_core);
    MarkOther(&RepoManager::_eventSystem);
}

void RepoManager::Awake() {
    Service::Awake();
    if (auto* panel = panelRect.get()) height = panel->size().y;
    shopButtonTex = engine::Resources::LoadTexture("deck");
    cancelButtonTex = engine::Resources::LoadTexture("cancel");
    // At the start of a match the open button is in shop mode.
    ResetButton();
}

void RepoManager::Start() {
    Service::Start();
    RandomInitRepo();
}

void RepoManager::SetCurRound(int value) {
    _curRound = value;
    if (auto* t = roundText.get()) t->SetText(fmt::format("{}/5", value));
}

void RepoManager::SetInfos(std::shared_ptr<PlayerInfo> AI, std::shared_ptr<PlayerInfo> player) {
    _aiInfo = std::move(AI);
    _playerInfo = std::move(player);
}

void RepoManager::SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>> dic) {
    // The map is this method's own copy, so looking up a team it lacks only adds an empty record
    // here; that null is passed on and makes PlayerCanBuy or AICanBuy false.
    std::shared_ptr<PlayerInfo> player = dic[Team::A];
    std::shared_ptr<PlayerInfo> ai = dic[Team::B];
    if (player) player->coinText = playerCoinText;
    if (ai) ai->coinText = aiCoinText;
    SetInfos(ai, player);
}

void RepoManager::RandomInitRepo() {
    HorseFactory* factory = _horseFactory.get();
    if (!factory) return;
    for (int p = 1; p <= 4; ++p) {
        // A local list for one price: each kind drawn is erased from it, so no two cards of the
        // price match. With three kinds and four cards, three are filled and the fourth is hidden.
        std::vector<EHorse> kinds = factory->GetHorsesByPrice(p);
        auto cards = items.find(p);
        if (cards == items.end()) continue;
        for (auto& ref : cards->second) {
            RepoItem* card = ref.get();
            if (!card) continue;
            // More cards than kinds of this price: the extra card offers nothing and is hidden.
            if (kinds.empty()) {
                engine::Log::Warning("RepoManager: no kind of price {0} left for card {1}", p,
                                     card->gameObject()->name());
                card->gameObject()->SetActive(false);
                continue;
            }
            EHorse kind = AI::Utilities::RandomPick(kinds);
            card->Init(factory, this);
            card->SetType(kind);
            std::erase(kinds, kind);
        }
    }
}

// ---------------------------------------------------------------- the panel

void RepoManager::ShowShop() {
    if (shoppingEnded) return;
    // BeginSlide flips ifShow and sets ifAnim at once, and refuses when the panel is already shown
    // or still moving, so two slides do not overlap.
    if (BeginSlide(true, ifShow, ifAnim, hideShopButtons)) StartRoutine(IeShowPanel());
}

void RepoManager::HideShop() {
    if (BeginSlide(false, ifShow, ifAnim, hideShopButtons)) StartRoutine(IeHidePanel());
}

engine::Routine RepoManager::IeShowPanel() {
    // The slide keeps a reference to ifAnim and clears it at the end, so this object must outlive
    // the routine. With height 200 the first position is 20 - 200 = -180 and the last is 0.
    return SlidePanel(panelRect, height, kSlideSteps, true, enter, ifAnim);
}

engine::Routine RepoManager::IeHidePanel() {
    return SlidePanel(panelRect, height, kSlideSteps, false, nullptr, ifAnim);
}

void RepoManager::ResetButton() {
    // SetShopMode removes the button's click listeners before it adds ShowShop, which is how a
    // pending undo action is dropped.
    undoArmed = false;
    SetShopMode(openButton, shopButtonTex, engine::Callback<>(this, &RepoManager::ShowShop));
}

// ---------------------------------------------------------------- purchases

HorseMaker RepoManager::Maker() const {
    return {_horseFactory.get(), _statusFactory.get(), _roadManager.get()};
}

void RepoManager::GetHorse(RepoItem* item) {
    if (!item || !ifShow || !_playerInfo) return;
    if (auto* putter = _horsePutter.get(); putter && putter->HeldHorse()) return;
    // Outside the player's turns (the computer's turn, or after the player's fifth purchase) a
    // card buys nothing: the horse could never be put down.
    if (_curTeam != Team::A || !PlayerCanBuy()) return;
    PlayerInfo& p = *_playerInfo;
    if (p.Coins() < item->price) {
        engine::Log::Warning("购买{0}失败,Player所持有金币:{1},目标价格:{2}", item->type, p.Coins(),
                             item->price);
        GameCore::RecordMove({MatchMove::Kind::Refused, item->type});
        return;
    }
    GameCore::RecordMove({MatchMove::Kind::Bought, item->type});
    p.SetCoins(p.Coins() - item->price);
    PlayShopSound(buy.get());
    HoldAtPointer(Maker().Make(item->type, p, Team::A), _horsePutter.get());
    // The player's limit is counted here, while the computer's is read from ownHorses; Undo takes
    // this count back.
    ++playerPuts;
    if (auto* rm = _roadManager.get()) rm->ShowAllHalo(Team::A);

    // Cancel mode: the next click on the open button runs ShowShop, then the undo.
    heldPrice = item->price;
    SetCancelMode(openButton, cancelButtonTex,
                  engine::Callback<>::Bind(this, kUndoKey, [this] { Undo(); }));
    undoArmed = true;
    HideShop();
}

// Reverses GetHorse: with 7 coins left after a price of 3, the player is back at 10 and playerPuts
// drops by one. heldPrice can be a single value because GetHorse refuses while a horse is held.
void RepoManager::Undo() {
    if (auto* rm = _roadManager.get()) rm->HideAllHalo(Team::A);
    if (_playerInfo) _playerInfo->SetCoins(_playerInfo->Coins() + heldPrice);
    --playerPuts;
    DropHeldHorse(_horsePutter.get());
    GameCore::RecordMove({MatchMove::Kind::Undone});
    ResetButton();
}

bool RepoManager::AIShopRequest(EHorse type, int num) {
    if (!_aiInfo || shoppingEnded) return false;
    int itemPrice = _horseFactory->GetHorsePrice(type);
    // No sound for the computer's purchase in the random mode.
    return AIPurchase(Maker(), *_aiInfo, Team::B, type, itemPrice, num, nullptr);
}

// ---------------------------------------------------------------- turns

bool RepoManager::PlayerCanBuy() const {
    return _playerInfo && playerPuts != 5 && _playerInfo->Coins() != 0;
}

bool RepoManager::AICanBuy() const {
    return _aiInfo && _aiInfo->ownHorses.size() != 5 && _aiInfo->Coins() != 0;
}

void RepoManager::NextRound() {
    ResetButton();
    if (auto* rm = _roadManager.get()) {
        rm->HideAllHalo(Team::A);
        rm->ShowAllHorses();
    }
    bool playerCan = PlayerCanBuy();
    bool aiCan = AICanBuy();
    if (!playerCan && !aiCan) {
        shoppingEnded = true;
        EndShopping(openButton);
        if (auto* t = roundText.get())
            if (engine::Transform* holder = t->transform()->parent())
                holder->gameObject()->SetActive(false);
        if (auto* c = _core.get()) c->FightReady();
        return;
    }
    // A round closes after the computer's placement, or after the player's when the computer
    // cannot buy. In round 2 the player's placement passes the turn to B with the round still 2,
    // and B's placement makes it 3. A side that cannot buy is skipped and the other goes again.
    if (_curTeam == Team::A) {
        if (aiCan)
            _curTeam = Team::B;
        else
            SetCurRound(_curRound + 1);
    } else {
        SetCurRound(_curRound + 1);
        if (playerCan) _curTeam = Team::A;
    }
    // Turn and round must be final before the raise: the computer may buy inside it, and the
    // nested NextRound then changes both, so nothing here reads them afterwards.
    if (auto* bus = _eventSystem.get())
        bus->Invoke(Services::EEvent::OnNextRound, _curTeam, _curRound);
}

}  // namespace Shop::Repo
