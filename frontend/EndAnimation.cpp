#include "frontend/EndAnimation.h"

#include <string>

#include "services/ServiceLocator.h"

void EndAnimation::Awake() {
    animator = GetComponent<engine::Animator>();
}

void EndAnimation::Start() {
    eventSystem = Services::ServiceLocator::Get<Services::EventSystem>();
    core = Services::ServiceLocator::Get<GameCore>();
    if (Services::EventSystem* bus = eventSystem.get())
        bus->AddListener(Services::EEvent::AfterLoadScene,
                         engine::Callback<int>(this, &EndAnimation::StartAnim));
    // Without a match core (the scene opened on its own) the labels keep their layout text.
    GameCore* match = core.get();
    if (!match) return;
    if (engine::Text* a = teamAScore.get()) a->SetText(std::to_string(match->GetScore(Team::A)));
    if (engine::Text* b = teamBScore.get()) b->SetText(std::to_string(match->GetScore(Team::B)));
    match->DestroySelf();
}

void EndAnimation::StartAnim(int /*i*/) {
    if (engine::Animator* anim = animator.get()) anim->Play("EndAnim");
    if (Services::EventSystem* bus = eventSystem.get())
        bus->RemoveListener(Services::EEvent::AfterLoadScene,
                            engine::Callback<int>(this, &EndAnimation::StartAnim));
}
