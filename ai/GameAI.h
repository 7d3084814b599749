#pragma once
// GameAI: the computer opponent. It has no loop of its own: it answers OnNextRound on the event
// bus and, on its own turns, picks one kind and one lane from what the player has revealed and
// buys through the active shop. Created and owned by the game core; every draw goes through
// Utilities, so a seed replays its decisions.
//
// Its purchase passes the turn, so AIAction may run nested inside itself (the shop raises the
// next OnNextRound before AIShopRequest returns); no move reads its own state after buying.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/AIConfig.h"
#include "battle/BattleTypes.h"
#include "battle/MatchSeams.h"
#include "engine/Log.h"
#include "engine/Object.h"

class HorseFactory;
class PlayerInfo;
class Road;
class RoadManager;
namespace Services {
class EventSystem;
}
namespace Shop {
class IShop;
}

namespace AI {

class GameAI : public Opponent {
  public:
    enum class EAIAction : std::int32_t {
        Against = 1,
        PressFollow = 2,
        StalemateFollow = 3,
        Random = 4,
        Beginning = 5,
        Final = 6,
    };

    GameAI(std::shared_ptr<PlayerInfo> playerInfo, AIMode difficulty,
           Services::EventSystem* eventSystem, RoadManager* roadManager, Shop::IShop* shop,
           HorseFactory* horseFactory);
    // Leaves the event bus, so that a bus that outlives the match never calls a freed opponent.
    virtual ~GameAI();
    GameAI(const GameAI&) = delete;
    GameAI& operator=(const GameAI&) = delete;

    bool Enabled() const { return enabled; }
    // True registers AIAction for OnNextRound, false removes it; the same value does nothing.
    void SetEnabled(bool value) override;
    int coins() const;

    // The OnNextRound listener: acts only on the computer's own turns.
    void AIAction(Team team, int round);

    void BeginAction();
    void AgainstAction();
    void PressFollowAction();
    void StalemateFollowAction();
    void RandomAction();
    // The closing move of round 5; a derived opponent may replace it.
    virtual void FinalAction();

    // Lanes where the player's horse lies face up and the computer has none, in lane order; each
    // is noted in `log`.
    std::vector<Road*> GetVisibleRoads(std::string& log);
    // The visible lanes whose player horse has a counter kind the computer can pay for.
    std::vector<Road*> GetAgainstRoads(std::string& log);
    // Lanes still free for the computer, shuffled when `disturb` is true.
    std::vector<Road*> GetPutableRoads(bool disturb);

    // The opponent's text form in log lines: its class name.
    std::string ToString() const { return "AI.GameAI"; }

    bool enabled = false;
    std::shared_ptr<PlayerInfo> aiInfo;
    Team aiTeam = Team::None;
    Team playerTeam = Team::None;
    AIMode difficulty = AIMode::Easy;
    engine::Ref<Services::EventSystem> eventSystem;
    engine::Ref<RoadManager> roadManager;
    engine::Ref<Shop::IShop> shop;
    engine::Ref<HorseFactory> horseFactory;
    // The counter table of the loaded asset (held alive by `asset`).
    const std::map<EHorse, EHorse>* againstDic = nullptr;
    DifficultyConfig config;

  private:
    // Runs the move of `action`, or logs that it has none.
    void Run(EAIAction action);
    // The counter kind of `kind`; None (with an error) for a kind the table lacks.
    EHorse CounterOf(EHorse kind) const;
    // The kinds of the cheapest price among those whose catalogue damage is above (`stronger`) or
    // equal to the damage of the player's horse on `target`, shuffled. `logCount` writes how
    // many kinds passed the test before the price cut.
    std::vector<EHorse> FollowCandidates(Road* target, bool stronger, bool logCount);
    // The two follow moves: `log` starts with the move's header; `stronger` picks the press
    // test (greater damage) over the stalemate test (equal damage); when the target lane's
    // candidate cannot be bought, `giveUp` (with the lane number) ends the log and `fallback`
    // runs.
    void FollowAction(std::string log, bool stronger, std::string_view giveUp,
                      void (GameAI::*fallback)());
    // Catalogue damage as a weight: 0 counts as 1.
    std::vector<int> DamageWeights(const std::vector<EHorse>& kinds) const;
    void Buy(EHorse kind, int num);

    std::shared_ptr<const AIConfig> asset;
};

constexpr std::string_view ToText(GameAI::EAIAction action) {
    switch (action) {
        case GameAI::EAIAction::Against:
            return "Against";
        case GameAI::EAIAction::PressFollow:
            return "PressFollow";
        case GameAI::EAIAction::StalemateFollow:
            return "StalemateFollow";
        case GameAI::EAIAction::Random:
            return "Random";
        case GameAI::EAIAction::Beginning:
            return "Beginning";
        case GameAI::EAIAction::Final:
            return "Final";
    }
    return {};
}

}  // namespace AI

template <>
struct engine::EnumNames<AI::GameAI::EAIAction> {
    static constexpr std::string_view Name(AI::GameAI::EAIAction e) {
        auto text = AI::ToText(e);
        return text.empty() ? std::string_view("EAIAction?") : text;
    }
};
