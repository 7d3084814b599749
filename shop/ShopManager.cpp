/*
 * Runs the shopping phase with one turn variable, curTeam, that both human and computer purchases
 * charge. ShopRequest takes the coins, adds the kind to the side's ownHorses and gives the horse
 * to the putter; Undo reverses those steps, while NextRound withdraws the undo and passes the
 * turn. The records come from SetPlayerInfo, and both teams need one before NextRound runs,
 * because it asks of each side whether it can still buy.
 */
#include "shop/ShopManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/RoadManager.h"
#include "battle/StatusFactory.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"
#include "shop/ShopSteps.h"

namespace Shop {
namespace {
// The key of the undo action among the open button's run-time actions.
constexpr std::size_t kUndoKey = 1;
}  // namespace

void ShopManager::Awake() {
    Service::Awake();
    shopButtonTex = engine::Resources::LoadTexture("shop");
    cancelButtonTex = engine::Resources::LoadTexture("cancel");
    engine::Transform* open = transform()->Find("ShopButton");
    openButton = open ? open->gameObject()->GetComponent<engine::Button>() : nullptr;
    coinTextA = ComponentAt<engine::Text>(open, "PlayerACoins/Text");
    coinTextB = ComponentAt<engine::Text>(open, "PlayerBCoins/Text");
    shopRoundText = ComponentAt<engine::Text>(transform()->parent(), "ShopRound/Text");
    if (auto* panel = PanelRect.get()) height = panel->size().y;
    ifShow = false;
    // One slide step per 0.02 of aniTime, fraction dropped: the default 0.2 gives 10, and 0.05
    // would give 2. Below 0.02 the count is 0 and SlidePanel puts the panel straight at its end
    // position.
    loopTimes = static_cast<int>(aniTime / 0.02f);
    // Must happen before the cards call RegisterItem, or their entries would be lost.
    shopItems.clear();
    horsePutter = ComponentAt<HorsePutter>(transform(), "HorsePutter");
}

void ShopManager::Start() {
    Service::Start();
    using Services::ServiceLocator;
    horseFactory = ServiceLocator::Get<HorseFactory>();
    core = ServiceLocator::Get<GameCore>();
    roadManager = ServiceLocator::Get<RoadManager>();
    eventSystem = ServiceLocator::Get<Services::EventSystem>();
    statusFactory = ServiceLocator::Get<StatusFactory>();
}

void ShopManager::SetCurRound(int value) {
    curRound = value;
    if (auto* t = shopRoundText.get()) t->SetText(fmt::format("{}/5", value));
}

// ---------------------------------------------------------------- the panel

void ShopManager::ShowShop() {
    if (shoppingEnded) return;
    if (BeginSlide(true, ifShow, ifAnim, hideShopButtons)) StartRoutine(IeShowPanel());
}

void ShopManager::HideShop() {
    if (BeginSlide(false, ifShow, ifAnim, hideShopButtons)) StartRoutine(IeHidePanel());
}

engine::Routine ShopManager::IeShowPanel() {
    return SlidePanel(PanelRect, height, loopTimes, true, enter, ifAnim);
}

engine::Routine ShopManager::IeHidePanel() {
    return SlidePanel(PanelRect, height, loopTimes, false, nullptr, ifAnim);
}

// ---------------------------------------------------------------- records and cards

void ShopManager::RegisterItem(ShopItem* item) {
    shopItems.push_back(item);
}

engine::Text* ShopManager::CoinText(Team team) const {
    return team == Team::A ? coinTextA.get() : team == Team::B ? coinTextB.get() : nullptr;
}

void ShopManager::SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>> dic) {
    playerDic = std::move(dic);
}

PlayerInfo& ShopManager::Player(Team team) const {
    // A team with no entry makes at throw std::out_of_range, and an empty record is reported with
    // the same exception type, so callers have one failure to expect.
    const auto& p = playerDic.at(team);
    if (!p) throw std::out_of_range("the shop has no record of this team");
    return *p;
}

HorseMaker ShopManager::Maker() const {
    return {horseFactory.get(), statusFactory.get(), roadManager.get()};
}

// ---------------------------------------------------------------- the human purchase

void ShopManager::ShopRequest(ShopItem* item) {
    if (!item || !ifShow || shoppingEnded) return;
    if (auto* putter = horsePutter.get(); putter && putter->HeldHorse()) return;
    PlayerInfo& p = Player(curTeam);
    // A side that owns five horses has nowhere to put a sixth.
    if (!CanBuy(p)) return;
    if (p.Coins() < item->price) {
        engine::Log::Warning("购买{0}失败,{1}所持有金币:{2},目标价格:{3}", item->type, curTeam,
                             p.Coins(), item->price);
        GameCore::RecordMove({MatchMove::Kind::Refused, item->type});
        return;
    }
    PlayShopSound(buy.get());
    p.SetCoins(p.Coins() - item->price);
    // Counted at purchase, not at placement, so CanBuy already includes the horse in hand.
    p.ownHorses.push_back(item->type);
    engine::Log::Info("{0}购买{1}成功,剩余金币{2}", curTeam, item->type, p.Coins());
    GameCore::RecordMove({MatchMove::Kind::Bought, item->type});

    HoldAtPointer(Maker().Make(item->type, p, curTeam), horsePutter.get());
    if (auto* rm = roadManager.get()) rm->ShowAllHalo(curTeam);

    // Cancel mode: the next click on the open button runs ShowShop, then the undo.
    EHorse type = item->type;
    // Copied for the undo action, which then refunds the price paid without going back to the
    // card.
    int itemPrice = item->price;
    SetCancelMode(openButton, cancelButtonTex,
                  engine::Callback<>::Bind(this, kUndoKey,
                                           [this, type, itemPrice] { Undo(type, itemPrice); }));
    undoArmed = true;
    HideShop();
}

void ShopManager::Undo(EHorse type, int itemPrice) {
    // curTeam is still the buyer here, because NextRound removes the undo action before it moves
    // the turn.
    if (auto* rm = roadManager.get()) rm->HideAllHalo(curTeam);
    DropHeldHorse(horsePutter.get());
    PlayerInfo& p = Player(curTeam);
    p.SetCoins(p.Coins() + itemPrice);
    // The undone purchase is the latest one.
    auto it = std::find(p.ownHorses.rbegin(), p.ownHorses.rend(), type);
    // erase needs a forward iterator, and next(it).base() gives the one for the element that it
    // refers to. With kinds X, Y, X and an undone X, the last entry goes and X, Y remain in order.
    if (it != p.ownHorses.rend()) p.ownHorses.erase(std::next(it).base());
    ResetButton();
    engine::Log::Info("{0}撤回{1}成功,剩余金币{2}", curTeam, type, p.Coins());
    GameCore::RecordMove({MatchMove::Kind::Undone});
}

void ShopManager::ResetButton() {
    undoArmed = false;
    SetShopMode(openButton, shopButtonTex, engine::Callback<>(this, &ShopManager::ShowShop));
}

// ---------------------------------------------------------------- turns

bool ShopManager::CanBuy(const PlayerInfo& player) {
    return player.ownHorses.size() != 5 && player.Coins() != 0;
}

void ShopManager::NextRound() {
    ResetButton();
    // Halos are cleared before the turn changes, while curTeam still names the side that has just
    // placed.
    if (auto* rm = roadManager.get()) rm->HideAllHalo(curTeam);
    bool aCan = CanBuy(Player(Team::A));
    bool bCan = CanBuy(Player(Team::B));
    if (!aCan && !bCan) {
        shoppingEnded = true;
        EndShopping(openButton);
        if (auto* t = shopRoundText.get())
            if (engine::Transform* holder = t->transform()->parent())
                holder->gameObject()->SetActive(false);
        RecoveryCoinText();
        if (auto* rm = roadManager.get()) rm->ShowAllHorses();
        if (auto* putter = horsePutter.get()) putter->gameObject()->SetActive(false);
        if (auto* c = core.get()) c->FightReady();
        return;
    }
    Team current = curTeam;
    if (current == Team::B) {
        if (auto* rm = roadManager.get()) rm->ShowAllHorses();
        RecoveryCoinText();
        SetCurRound(curRound + 1);
    }
    Team other = current == Team::B ? Team::A : Team::B;
    if (CanBuy(Player(other))) {
        curTeam = other;
    } else {
        // The same side goes again. The round is counted here only for A, as B's was counted
        // above: if B is done, A's placement in round 2 starts round 3; if A is done, B's
        // placement adds one, not two.
        if (auto* rm = roadManager.get()) rm->ShowAllHorses();
        RecoveryCoinText();
        if (current == Team::A) SetCurRound(curRound + 1);
    }
    // Raised last, since a purchase made inside it can run NextRound again and change curTeam and
    // curRound.
    if (auto* bus = eventSystem.get())
        bus->Invoke(Services::EEvent::OnNextRound, curTeam, curRound);
}

void ShopManager::SetCoinTextUnknown(int itemPrice) {
    engine::Text* label = coinTextA.get();
    if (!label) return;
    // The label holds team A's coin count; should it hold anything else, the record tells.
    const std::string& text = label->text();
    int shown = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shown);
    // The whole text must be a number. If a price of 3 left 7 on the label, it becomes "10- ?",
    // the count before the purchase, so the price stays hidden. A label already in that form stops
    // parsing at the minus sign, and the record's count is used instead.
    if (ec != std::errc{} || end != text.data() + text.size())
        shown = playerDic.contains(Team::A) && playerDic.at(Team::A)
                    ? playerDic.at(Team::A)->Coins()
                    : 0;
    label->SetText(std::to_string(shown + itemPrice) + "- ?");
}

void ShopManager::RecoveryCoinText() {
    // No amount changes here, since each record is given the balance it already holds.
    for (auto& [team, player] : playerDic)
        if (player) player->SetCoins(player->Coins());
}

// ---------------------------------------------------------------- the computer's purchase

bool ShopManager::AIShopRequest(EHorse type, int num) {
    if (shoppingEnded) return false;
    // The price is read first because AIPurchase compares it with the coins; it also refuses a
    // missing or occupied lane before taking any.
    int itemPrice = horseFactory->GetHorsePrice(type);
    return AIPurchase(Maker(), Player(curTeam), curTeam, type, itemPrice, num, buy.get());
}

}  // namespace Shop
