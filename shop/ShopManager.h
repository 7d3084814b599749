#pragma once
// The shop of the standard match: the card panel that slides in and out, the human purchase with
// its undo, the computer's purchase, and the turn order of the shopping phase. After every
// placement the lane calls NextRound, which passes the turn, counts the rounds and raises
// OnNextRound; the computer answers inside that raise, so its turns run nested in it. When neither
// side can buy any more the shopping phase ends and the game core readies the fight.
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
class ShopItem;

class ShopManager : public Services::Service, public IShop {
  public:
    float aniTime = 0.2f;
    engine::Ref<engine::AudioSource> buy;
    engine::Ref<engine::AudioSource> enter;
    float height = 0;
    bool ifShow = false;
    bool ifAnim = false;
    engine::Ref<engine::RectTransform> PanelRect;
    std::vector<engine::Ref<engine::Button>> hideShopButtons;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Text> coinTextA;
    engine::Ref<engine::Text> coinTextB;
    std::vector<engine::Ref<ShopItem>> shopItems;
    std::map<Team, std::shared_ptr<PlayerInfo>> playerDic;
    Team curTeam = Team::A;
    engine::Ref<HorseFactory> horseFactory;
    engine::Ref<GameCore> core;
    engine::Ref<RoadManager> roadManager;
    engine::Ref<HorsePutter> horsePutter;
    engine::Ref<Services::EventSystem> eventSystem;
    engine::Ref<StatusFactory> statusFactory;
    std::shared_ptr<const engine::Texture> shopButtonTex;
    std::shared_ptr<const engine::Texture> cancelButtonTex;
    engine::Ref<engine::Text> shopRoundText;
    int loopTimes = 0;

    bool AIShopRequest(EHorse type, int num) override;
    void NextRound() override;

    int CurRound() const { return curRound; }
    void SetCurRound(int value);

    void ShowShop();
    void HideShop();
    void RegisterItem(ShopItem* item);
    engine::Text* CoinText(Team team) const override;
    void SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>> dic) override;
    void ShopRequest(ShopItem* item);
    void ResetButton();
    void SetCoinTextUnknown(int itemPrice) override;
    void RecoveryCoinText();

    // A side can still buy while it owns other than five horses and its coins are not 0.
    static bool CanBuy(const PlayerInfo& player);
    // The open button is in cancel mode: the last purchase can still be undone.
    bool InCancelMode() const { return undoArmed; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine IeShowPanel();
    engine::Routine IeHidePanel();
    void Undo(EHorse type, int itemPrice);
    PlayerInfo& Player(Team team) const;
    // What a bought horse is made with: the catalogue, the status factory and the lanes.
    HorseMaker Maker() const;

    int curRound = 1;
    bool undoArmed = false;
    // Neither side can buy any more: the shop does nothing further in the match.
    bool shoppingEnded = false;
};

}  // namespace Shop
