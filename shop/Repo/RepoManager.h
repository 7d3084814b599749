#pragma once
// The repository of the random mode: it replaces the shop of the standard match. When the match
// scene starts it stocks its cards at random, each price 1 to 4 showing different kinds of that
// price; the player (team A) buys from these cards while the computer (team B) buys any kind
// through AIShopRequest. It runs the same turn order as the shop: after every placement the lane
// calls NextRound, which passes the turn, counts the rounds and raises OnNextRound; the
// computer's turns run nested inside that raise. When neither side can buy the fight is readied.
#include <map>
#include <memory>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/IShop.h"
#include "battle/PlayerInfo.h"
#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/EventSystem.h"
#include "services/Service.h"
#include "shop/ShopSteps.h"

class GameCore;
class HorseFactory;
class RoadManager;
class StatusFactory;

namespace Shop {
class HorsePutter;
}

namespace Shop::Repo {

class RepoItem;

class RepoManager : public Services::Service, public IShop {
  public:
    engine::Ref<engine::Text> aiCoinText;
    engine::Ref<engine::Text> playerCoinText;
    std::vector<engine::Ref<engine::Button>> hideShopButtons;
    engine::Ref<engine::RectTransform> panelRect;
    engine::Ref<engine::Text> roundText;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::AudioSource> buy;
    engine::Ref<engine::AudioSource> enter;
    float height = 0;
    bool ifShow = false;
    bool ifAnim = false;
    std::shared_ptr<PlayerInfo> _aiInfo;
    std::shared_ptr<PlayerInfo> _playerInfo;
    engine::Ref<HorseFactory> _horseFactory;          // injected
    engine::Ref<RoadManager> _roadManager;            // injected
    engine::Ref<StatusFactory> _statusFactory;        // injected
    engine::Ref<GameCore> _core;                      // injected
    engine::Ref<Services::EventSystem> _eventSystem;  // injected
    // The player's purchases that have not been undone.
    int playerPuts = 0;
    Team _curTeam = Team::A;
    engine::Ref<HorsePutter> _horsePutter;
    // The cards by price; the layout gives each price 1 to 4 a list.
    std::map<int, std::vector<engine::Ref<RepoItem>>> items;
    std::shared_ptr<const engine::Texture> shopButtonTex;
    std::shared_ptr<const engine::Texture> cancelButtonTex;

    // Steps of one slide of the panel.
    static constexpr int kSlideSteps = 10;

    RepoManager();

    int CurRound() const { return _curRound; }
    void SetCurRound(int value);

    void SetInfos(std::shared_ptr<PlayerInfo> AI, std::shared_ptr<PlayerInfo> player);
    // Gives every card a different kind of its price, drawn at random.
    void RandomInitRepo();
    void ShowShop();
    void HideShop();
    void ResetButton();
    // The player's purchase of the card's kind; the card stays on offer.
    void GetHorse(RepoItem* item);

    bool AIShopRequest(EHorse type, int num) override;
    void NextRound() override;
    // The repository's labels go to the records in SetPlayerInfo.
    engine::Text* CoinText(Team) const override { return nullptr; }
    // Team A is the player, team B the computer: each record gets its coin label.
    void SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>> dic) override;
    // The repository is played against the computer; nothing is face down.
    void SetCoinTextUnknown(int) override {}

    // The player can still buy while it has made other than five purchases and has coins.
    bool PlayerCanBuy() const;
    // The computer can still buy while it owns other than five horses and has coins.
    bool AICanBuy() const;
    // The open button is in cancel mode: the last purchase can still be undone.
    bool InCancelMode() const { return undoArmed; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine IeShowPanel();
    engine::Routine IeHidePanel();
    void Undo();
    // What a bought horse is made with: the catalogue, the status factory and the lanes.
    HorseMaker Maker() const;

    int _curRound = 1;
    bool undoArmed = false;
    int heldPrice = 0;
    // Neither side can buy any more: the repository does nothing further in the match.
    bool shoppingEnded = false;
};

}  // namespace Shop::Repo
