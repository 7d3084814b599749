#pragma once
// BGM: the sound service that lives for the whole run (one across all scenes, kept across scene
// loads) and holds the win sound the match plays when it ends. The other sounds of the game
// belong to the objects that make them.
#include "engine/Audio.h"
#include "engine/Object.h"
#include "services/Service.h"

class BGM : public Services::Service {
  public:
    // The win sound (set by the scene layout).
    engine::Ref<engine::AudioSource> win;
    // Registration has been done.
    bool hasInit = false;

    void PlayWinSound();

  protected:
    // Registers once and keeps its object; a copy from a reloaded scene destroys itself.
    void Awake() override;
};

// Fills the current world's match seam for the win sound: the run's BGM plays it, if there is one.
void WireWinSound();
