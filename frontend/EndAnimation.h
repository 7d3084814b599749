#pragma once
// EndAnimation: the end scene's component. Before the first frame it shows both teams' scores,
// read from the match core kept from the match scene, and destroys that core so the next match
// starts with a new one; the closing animation "EndAnim" plays once, when the scene controller
// announces that the end scene has loaded.
#include "battle/GameCore.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "services/EventSystem.h"

class EndAnimation : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> teamAScore;
    engine::Ref<engine::Text> teamBScore;
    engine::Ref<Services::EventSystem> eventSystem;
    engine::Ref<GameCore> core;
    engine::Ref<engine::Animator> animator;

    // AfterLoadScene listener (the build index is ignored): plays "EndAnim", then unsubscribes.
    void StartAnim(int i);

  protected:
    void Awake() override;
    void Start() override;
};
