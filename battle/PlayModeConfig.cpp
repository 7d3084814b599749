/*
 * Carries the chosen mode and the random mode's level from scene to scene. Awake sets the
 * single-instance flag before the base class runs, Start makes the surviving copy persistent, and
 * the end event subscribed in SetWinEvent leads to OnGameEnd.
 */
#include "battle/PlayModeConfig.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Cores {

void PlayModeConfig::Awake() {
    singleInAllScene = true;
    if (hasInited) return;
    hasInited = true;
    Service::Awake();
}

void PlayModeConfig::Start() {
    Service::Start();
    // A duplicate has destroyed itself at registration; only the first one is kept.
    if (!gameObject()->destroyed()) engine::GameObject::KeepAcrossLoads(gameObject());
}

void PlayModeConfig::SetPlayModeConfig(bool ifAI, AI::AIMode aiMode, bool ifRandom) {
    SetIfRandom(ifRandom);
    SetIfAI(ifAI);
    SetAIMode(aiMode);
}

void PlayModeConfig::SetWinEvent(Services::EventSystem* eventSystem) {
    if (!eventSystem) return;
    eventSystem->AddListener(Services::EEvent::OnGameEnd,
                             engine::Callback<Team>(this, &PlayModeConfig::OnGameEnd));
}

void PlayModeConfig::OnGameEnd(Team winTeam) {
    // Each win moves the level up one enum value; the test against ExtremeHard keeps the cast from
    // going past it.
    if (winTeam == Team::A && randomModeDifficulty != AI::AIMode::ExtremeHard)
        randomModeDifficulty = static_cast<AI::AIMode>(static_cast<int>(randomModeDifficulty) + 1);
    engine::Log::Info("{0}", randomModeDifficulty);
}

}  // namespace Cores
