/*
 * Switches the engine's time scale between 0 and the chosen speed, with ifPause turning repeated
 * pauses or resumes into no-ops.
 */
#include "frontend/GameManager.h"

#include "engine/Time.h"

void GameManager::PauseButton() {
    if (ifPause)
        GameResume();
    else
        GamePause();
}

void GameManager::GamePause() {
    if (ifPause) return;
    // Listeners run before the flag and the time scale change, so they still see the old state.
    OnPause.Invoke();
    ifPause = true;
    engine::Time::SetTimeScale(0);
}

void GameManager::GameResume() {
    if (!ifPause) return;
    OnResume.Invoke();
    ifPause = false;
    engine::Time::SetTimeScale(timeScale);
}

void GameManager::SetTimeScale(float t) {
    timeScale = t;
    if (engine::Time::timeScale() > 0.05f) engine::Time::SetTimeScale(t);
}

void GameManager::OnDestroy() {
    Service::OnDestroy();
    engine::Time::SetTimeScale(1);
}
