#pragma once
// GameCore: the service that owns one match. Before the first frame it reads the play mode
// chosen in the menu, picks the active shop, creates both players' records and, when the
// computer plays, the opponent for team B. It shows the start button once the shop reports
// that nobody can buy, starts the lanes when it is pressed, keeps the scores, announces the
// winner when every lane has ended and loads the end scene 0.7 s (game time) later. It survives
// that scene load so that the end scene can read the scores; the end scene destroys it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/AIMode.h"
#include "battle/BattleTypes.h"
#include "battle/IShop.h"
#include "battle/MatchSeams.h"
#include "battle/PlayerInfo.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "services/EventSystem.h"
#include "services/SceneController.h"
#include "services/Service.h"

class HorseFactory;
class RoadManager;

// One thing a player did in the shopping phase, in order, for the match code: a purchase (or
// one refused for too few coins), where the bought horse went, or its undo. The computer's
// purchases are not moves: they follow from the players' moves and the random source.
struct MatchMove {
    enum class Kind : std::uint8_t { Bought, Refused, Placed, Undone };
    Kind kind = Kind::Bought;
    EHorse horse = EHorse::None;  // Bought, Refused
    int lane = 0;                 // Placed
};

class GameCore : public Services::Service {
  public:
    // Build index of the end scene.
    static constexpr int kEndScene = 3;
    // Game seconds between the end of the fight and the end scene.
    static constexpr double kEndSceneDelay = 0.7;

    // Preset in the scene; overwritten from the play-mode record when there is one.
    bool ifAI = false;
    AI::AIMode aiMode = AI::AIMode::Easy;
    bool _ifRandom = false;

    GameState currentState = GameState::Shopping;
    std::shared_ptr<PlayerInfo> playerA;
    std::shared_ptr<PlayerInfo> playerB;
    engine::Ref<RoadManager> roadManager;  // injected
    engine::Ref<Services::SceneController> sceneController;
    engine::Ref<Services::EventSystem> eventSystem;
    engine::Ref<HorseFactory> horseFactory;  // injected
    std::map<Team, std::shared_ptr<PlayerInfo>> playerDic;
    engine::Ref<engine::Button> startButton;
    // The computer opponent, made through the world's seams; owned here alone.
    std::shared_ptr<Opponent> ai;
    // The active shop: the standard one, or the repository in the random mode.
    engine::Ref<Shop::IShop> ishop;
    // The random source's state when the match scene was built, and the players' moves since:
    // with the mode they decide the match.
    std::uint64_t startRandomState = 0;
    // The random mode's level of the run when the match began (the end of a match logs it).
    AI::AIMode startRandomModeLevel = AI::AIMode::Easy;
    std::vector<MatchMove> moves;
    // Appends a move to the match of the scene, if there is one.
    static void RecordMove(MatchMove move);

    GameCore();
    ~GameCore() override;

    // Sets up the match: both records, the start button, the shop's records, the opponent.
    // Throws std::runtime_error naming the missing object when the scene lacks one.
    void InitGame();
    void ResetGame() { InitGame(); }
    Shop::IShop* GetShop() const { return ishop.get(); }
    // The shopping phase is over: shows the start button.
    void FightReady();
    // The start button's action: the fight begins on every lane.
    void StartFight();
    // Throws std::out_of_range for Team::None.
    void AddScore(Team team, int score);
    int GetScore(Team team) const;
    // Called once by the road manager when every lane has ended.
    void OnGameEnd();
    void LoadEndScene();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void PlayWinSound();
    Shop::IShop* FindShop(bool randomMode) const;
};
