#pragma once
// The fight lane by lane: what happened on each lane (who scored, a tie, an empty lane) and why,
// in a few words drawn from what the lane saw: a kill with the two damages, a freeze, a silence,
// a skill that changed a number. LaneRecorder watches the lanes during the fight and writes the
// lines when the match ends; the match screen, the end scene and the headless runner show them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/RoadManager.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "services/EventSystem.h"

class Road;

// What one end of a lane saw during the fight.
struct LaneSide {
    bool present = false;
    EHorse kind = EHorse::None;
    int oriDamage = 0;
    // The damage last seen while the horse was alive.
    int damage = 0;
    bool frozen = false;
    bool silenced = false;
    bool died = false;
    bool arrived = false;
    int score = 0;
    // The horse's change stamp at the last look (0: not looked at yet).
    std::uint64_t seen = 0;
};

// What one lane saw; sides[0] is team A's end, sides[1] team B's.
struct LaneLog {
    std::array<LaneSide, 2> sides;
    // A meeting settled by damage: the winner and both damages in that step.
    bool kill = false;
    Team killer = Team::None;
    int killerDamage = 0;
    int victimDamage = 0;
    bool tie = false;
};

namespace lanereport {

// Folds one look at the lane (after a logic step) into its log.
void Observe(const Road& road, LaneLog& log);
// The text of a lane's line, without the "lane N: " prefix.
std::string LaneText(const LaneLog& log, bool twoPlayers);

}  // namespace lanereport

class LaneRecorder : public engine::Behaviour {
  public:
    // After the road manager in every logic step.
    int ExecutionOrder() const override { return 20; }

    // Each lane's text, in lane order; fixed when the match ends (before that, from what was
    // seen so far).
    std::vector<std::string> Texts();
    // "lane N: <text>" for every lane, as the headless runner prints them.
    std::vector<std::string> Lines();
    // "第N路：<text>" for every lane, as the screen shows them.
    std::vector<std::string> ScreenLines();
    // Takes the last look at the lanes and fixes the lines; once (the match's end calls it).
    void Finish();
    bool finished() const { return finished_; }

  protected:
    void Start() override;
    void LogicStep() override;
    void OnDestroy() override;

  private:
    void ObserveAll();
    void OnGameEnd(Team winner);
    engine::Ref<GameCore> core_;
    engine::Ref<RoadManager> roads_;
    engine::Ref<Services::EventSystem> bus_;
    std::vector<LaneLog> logs_;
    // The latest change stamp when the lanes were last looked at (0: never).
    std::uint64_t observedAt_ = 0;
    std::vector<std::string> texts_;
    bool finished_ = false;
};
