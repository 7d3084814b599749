#include "shop/Repo/RepoManager.h"

#include <algorithm>
#include <string>

#include "ai/Utilities.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/StatusFactory.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoItem.h"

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

void RepoManager::RandomInitRepo() {
    HorseFactory* factory = _horseFactory.get();
    if (!factory) return;
    for (int p = 1; p <= 4; ++p) {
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
    if (ifShow || ifAnim) return;
    ifShow = true;
    ifAnim = true;
    for (auto& b : hideShopButtons)
        if (auto* button = b.get()) button->gameObject()->SetActive(true);
    StartRoutine(IeShowPanel());
}

void RepoManager::HideShop() {
    if (!ifShow || ifAnim) return;
    ifShow = false;
    ifAnim = true;
    for (auto& b : hideShopButtons)
        if (auto* button = b.get()) button->gameObject()->SetActive(false);
    StartRoutine(IeHidePanel());
}

engine::Routine RepoManager::IeShowPanel() {
    if (auto* s = enter.get()) {
        s->time = 0.2f;
        s->Play();
    }
    engine::RectTransform* panel = panelRect.get();
    float x = panel ? panel->anchoredPosition().x : 0;
    for (int i = 1; i <= kSlideSteps; ++i) {
        if (panel)
            panel->SetAnchoredPosition(
                {x, height / static_cast<float>(kSlideSteps) * static_cast<float>(i) - height});
        co_await engine::NextPhysicsStep{};
    }
    ifAnim = false;
    if (panel) panel->SetAnchoredPosition({x, 0});
}

engine::Routine RepoManager::IeHidePanel() {
    engine::RectTransform* panel = panelRect.get();
    float x = panel ? panel->anchoredPosition().x : 0;
    for (int i = 1; i <= kSlideSteps; ++i) {
        if (panel)
            panel->SetAnchoredPosition(
                {x, -(height / static_cast<float>(kSlideSteps)) * static_cast<float>(i)});
        co_await engine::NextPhysicsStep{};
    }
    ifAnim = false;
    if (panel) panel->SetAnchoredPosition({x, -height});
}

engine::Image* RepoManager::OpenButtonImage() const {
    auto* b = openButton.get();
    return b ? b->GetComponent<engine::Image>() : nullptr;
}

void RepoManager::ResetButton() {
    undoArmed = false;
    if (auto* image = OpenButtonImage()) image->texture = shopButtonTex;
    if (auto* b = openButton.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(engine::Callback<>(this, &RepoManager::ShowShop));
    }
}

// ---------------------------------------------------------------- purchases

Horse* RepoManager::MakeHorse(EHorse type, PlayerInfo& player, Team team) {
    auto tpl = _horseFactory->GetHorseObj(type);
    if (!tpl) throw std::runtime_error("no object template for " + std::string(ToText(type)));
    engine::GameObject* obj = engine::GameObject::Instantiate(*tpl, player.trans.get());
    Horse* horse = obj ? obj->GetComponent<Horse>() : nullptr;
    if (!horse)
        throw std::runtime_error("the template of " + std::string(ToText(type)) + " has no Horse");
    horse->horseTeam = team;
    horse->Init(_statusFactory.get(), _roadManager.get());
    return horse;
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
        return;
    }
    p.SetCoins(p.Coins() - item->price);
    if (auto* s = buy.get()) {
        s->time = 0.2f;
        s->Play();
    }
    Horse* horse = MakeHorse(item->type, p, Team::A);
    engine::Vec2 mouse = engine::Input::mousePosition();
    horse->transform()->SetPosition(
        engine::Camera::main()->ScreenToWorldPoint({mouse.x, mouse.y, 10}));
    if (auto* putter = _horsePutter.get()) putter->SetHorse(horse);
    ++playerPuts;
    if (auto* rm = _roadManager.get()) rm->ShowAllHalo(Team::A);

    // Cancel mode: the next click on the open button runs ShowShop, then the undo.
    heldPrice = item->price;
    if (auto* image = OpenButtonImage()) image->texture = cancelButtonTex;
    if (auto* b = openButton.get())
        b->onClick.AddListener(engine::Callback<>::Bind(this, kUndoKey, [this] { Undo(); }));
    undoArmed = true;
    HideShop();
}

void RepoManager::Undo() {
    if (auto* rm = _roadManager.get()) rm->HideAllHalo(Team::A);
    if (_playerInfo) _playerInfo->SetCoins(_playerInfo->Coins() + heldPrice);
    --playerPuts;
    if (auto* putter = _horsePutter.get()) {
        if (Horse* held = putter->HeldHorse()) engine::GameObject::Destroy(held->gameObject());
        putter->cacheHorse = nullptr;
    }
    ResetButton();
}

bool RepoManager::AIShopRequest(EHorse type, int num) {
    if (!_aiInfo) return false;
    PlayerInfo& p = *_aiInfo;
    int itemPrice = _horseFactory->GetHorsePrice(type);
    if (p.Coins() < itemPrice) {
        engine::Log::Warning("AI购买{0}失败,AI所持有金币:{1},目标价格:{2}", type, p.Coins(),
                             itemPrice);
        return false;
    }
    // A lane that does not exist, or whose end is taken, is refused before anything is spent.
    Road* road = _roadManager ? _roadManager->GetRoad(num) : nullptr;
    if (!road || road->GetHorse(Team::B)) {
        engine::Log::Warning("AI购买{0}失败,Road {1}不可放置", type, num);
        return false;
    }
    p.SetCoins(p.Coins() - itemPrice);
    p.ownHorses.push_back(type);
    engine::Log::Info("AI购买{0}成功,剩余金币{1}", type, p.Coins());
    return road->SetHorse(MakeHorse(type, p, Team::B));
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
        if (auto* t = roundText.get())
            if (engine::Transform* holder = t->transform()->parent())
                holder->gameObject()->SetActive(false);
        if (auto* c = _core.get()) c->FightReady();
        return;
    }
    if (_curTeam == Team::A) {
        if (aiCan)
            _curTeam = Team::B;
        else
            SetCurRound(_curRound + 1);
    } else {
        SetCurRound(_curRound + 1);
        if (playerCan) _curTeam = Team::A;
    }
    if (auto* bus = _eventSystem.get())
        bus->Invoke(Services::EEvent::OnNextRound, _curTeam, _curRound);
}

}  // namespace Shop::Repo
