#pragma once
// GameManager: the service behind the pause button and the game-speed buttons. Pausing sets the
// engine's time scale to 0; resuming restores the chosen speed (half, normal or double).
#include "engine/Callback.h"
#include "services/Service.h"

class GameManager : public Services::Service {
  public:
    // Called when the game pauses / resumes (bound by the scene layout; may be empty).
    engine::CallbackList<> OnPause;
    engine::CallbackList<> OnResume;
    // The chosen game speed, applied whenever the game is not paused.
    float timeScale = 1;
    bool ifPause = false;

    // Resumes when paused, pauses otherwise.
    void PauseButton();
    void GamePause();
    void GameResume();
    // Remembers the speed; applies it at once only while the engine runs above 0.05.
    void SetTimeScale(float timeScale);
    void SetTimeToHalf() { SetTimeScale(0.5f); }
    void SetTimeToNormal() { SetTimeScale(1); }
    void SetTimeToDouble() { SetTimeScale(2); }

  protected:
    // The engine's time scale outlives the scene: leaving a paused or sped-up match must not
    // carry that speed into the next scene, so it is set back to normal here.
    void OnDestroy() override;
};
