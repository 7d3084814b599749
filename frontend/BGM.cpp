#include "frontend/BGM.h"

#include "battle/MatchSeams.h"
#include "engine/GameObject.h"
#include "services/ServiceLocator.h"

void BGM::Awake() {
    singleInAllScene = true;
    if (hasInit) return;
    hasInit = true;
    Service::Awake();
    // A duplicate has just asked for its own destruction; it is not worth keeping.
    if (!gameObject()->destroyed()) engine::GameObject::KeepAcrossLoads(gameObject());
}

void BGM::PlayWinSound() {
    if (engine::AudioSource* source = win.get()) source->Play();
}

void WireWinSound() {
    MatchSeams::Current().playWinSound = [] {
        if (auto* bgm = Services::ServiceLocator::Get<BGM>()) bgm->PlayWinSound();
    };
}
