#pragma once
// The play mode chosen in the menu, kept across scene loads for the whole run so that the match
// can read it, and the random mode's level, which rises each time team A wins a match.
// Single across scenes: the menu scene's own copy destroys itself once the first one exists.
#include <cstdint>
#include <optional>

#include "battle/AIMode.h"
#include "battle/BattleTypes.h"
#include "services/EventSystem.h"
#include "services/Service.h"

namespace Cores {

class PlayModeConfig : public Services::Service {
  public:
    bool hasInited = false;
    // The computer's level in the random mode (set in the scene; Easy when not set).
    AI::AIMode randomModeDifficulty = AI::AIMode::Easy;

    bool IfAI() const { return ifAI_; }
    void SetIfAI(bool value) { ifAI_ = value; }
    AI::AIMode AIMode() const { return aiMode_; }
    void SetAIMode(AI::AIMode value) { aiMode_ = value; }
    bool IfRandom() const { return ifRandom_; }
    // Set by a replay: the next match starts from this random state (taken once).
    std::optional<std::uint64_t> replayRandomState;
    void SetIfRandom(bool value) { ifRandom_ = value; }

    void SetPlayModeConfig(bool ifAI, AI::AIMode aiMode, bool ifRandom);
    // Subscribes OnGameEnd to the match's end on this bus; the game core calls it once a match.
    void SetWinEvent(Services::EventSystem* eventSystem);
    // Raises the random mode's level after a win of team A (at most ExtremeHard) and logs it.
    void OnGameEnd(Team winTeam);

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool ifAI_ = false;
    AI::AIMode aiMode_ = AI::AIMode::Easy;
    bool ifRandom_ = false;
};

}  // namespace Cores
