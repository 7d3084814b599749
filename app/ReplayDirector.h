#pragma once
// ReplayDirector: plays a match code in the running game, as the end scene's "回放" does. It
// loads the match scene of the code's mode (starting from the code's random state), then makes
// each move through the pointer as a player does (the hand-off cover, the open button, the card,
// the lane marker), with a pause between moves so that they can be watched, and presses the
// start button. Its pauses run on game time, so the match's own speed buttons (½×, 1×, 2×) and
// pause govern the replay too. The fight then plays as any fight does and the end scene follows,
// with the same code; a "回放" tag shows throughout. The director lives across the scene loads
// of its replay and goes once the fight has begun.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "frontend/MatchCode.h"

namespace fivelanes {

class ReplayDirector : public engine::Behaviour {
  public:
    // Game seconds before each move, and between a card and its lane.
    static constexpr float kMoveGap = 0.9f;
    static constexpr float kPlaceGap = 0.5f;

    MatchCodes::MatchCode code;

    // Starts a replay of `code` from wherever the game is (the end scene, or a fresh window).
    static void Begin(const MatchCodes::MatchCode& code);

    bool failed() const { return failed_; }

  protected:
    void Start() override;

  private:
    engine::Routine Run();
    // A click as the pointer makes it: pressed in one frame, released in the next.
    static void Press(engine::Vec2 screen);
    static void Release(engine::Vec2 screen);
    bool failed_ = false;
};

}  // namespace fivelanes
