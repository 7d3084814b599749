/*
 * Start copies the scores into the labels and then destroys the match core, so nothing later may
 * count on it. StartAnim is reached through the event bus, or straight from Start when there is no
 * bus. Awake fetches the animator beforehand because that direct call needs it already set.
 */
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
    else
        // Opened on its own (no scene controller announces the load): the animation plays now.
        StartAnim(0);
    // Without a finished match the scores are 0 : 0.
    GameCore* match = core.get();
    const int a = match ? match->GetScore(Team::A) : 0;
    const int b = match ? match->GetScore(Team::B) : 0;
    if (engine::Text* label = teamAScore.get()) label->SetText(std::to_string(a));
    if (engine::Text* label = teamBScore.get()) label->SetText(std::to_string(b));
    if (match) match->DestroySelf();
}

// Removing the listener with the same object and method that Start registered keeps later scene
// loads from replaying the animation.
void EndAnimation::StartAnim(int /*i*/) {
    if (engine::Animator* anim = animator.get()) anim->Play("EndAnim");
    if (Services::EventSystem* bus = eventSystem.get())
        bus->RemoveListener(Services::EEvent::AfterLoadScene,
                            engine::Callback<int>(this, &EndAnimation::StartAnim));
}
