#pragma once
// HorseDescDetector: finds the horse under the pointer in every frame of the shopping phase and
// shows its tooltip box; last frame's box is hidden first, so a box stays up without flicker
// while the pointer rests (or a finger is held) on a lane marker and goes in the first frame it
// does not. Nothing is shown during the fight.
#include "battle/BattleTypes.h"
#include "battle/GameCore.h"
#include "engine/Object.h"
#include "services/Service.h"
#include "shop/HorseDesc.h"

class HorseDescDetector : public Services::Service {
  public:
    // Depth of the board plane in front of the camera.
    static constexpr float kBoardDepth = 10;

    engine::Ref<GameCore> core;
    // The box shown most recently (only kept to hide it again).
    engine::Ref<HorseDesc> cacheDesc;

    // The match's phase (Shopping without a match core).
    GameState state() const;

  protected:
    void Start() override;
    void Update() override;
};
