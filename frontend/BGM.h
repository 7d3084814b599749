#pragma once
// BGM: the sound service that lives for the whole run (one across all scenes, kept across scene
// loads). It holds the win sound the match plays when it ends, and chooses the music: the calm
// piece in the menu and while the sides are buying, the lively one while the lanes fight, and on
// the end scene a sting for the result, after the win sound has rung out. The other sounds of
// the game belong to the objects that make them.
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/BattleTypes.h"
#include "engine/Audio.h"
#include "engine/Object.h"
#include "services/EventSystem.h"
#include "services/Service.h"

class GameCore;

class BGM : public Services::Service {
  public:
    // Resource names of the music.
    static constexpr const char* kCalm = "calm";
    static constexpr const char* kFight = "fight";
    static constexpr const char* kStingWin = "sting_win";
    static constexpr const char* kStingLoss = "sting_loss";
    static constexpr const char* kStingDraw = "sting_draw";
    // Real seconds on the end scene before the sting, so that it follows the win sound.
    static constexpr float kStingDelay = 1.8f;
    // Music sits under the effects.
    static constexpr float kMusicVolume = 0.45f;
    static constexpr float kStingVolume = 0.6f;

    // The win sound (set by the scene layout).
    engine::Ref<engine::AudioSource> win;
    // Registration has been done.
    bool hasInit = false;

    void PlayWinSound();
    // The piece for the scene and phase the game is in now ("" for silence). Asked every frame;
    // it also starts listening for a match's end once the scene has an event bus. The text is
    // good until the music is next told to play or stop.
    std::string_view ChooseMusic();
    // The last match's end: its winner, and whether team B was the computer.
    void OnGameEnd(Team winner);

  protected:
    // Registers once and keeps its object; a copy from a reloaded scene destroys itself.
    void Awake() override;
    void Update() override;

  private:
    void ListenForTheEnd();
    // The event bus is looked for and the core asked for again only once the service registry
    // has changed since the last look (every frame asks).
    void LookAgain();

    engine::Ref<Services::EventSystem> bus_;
    engine::Ref<GameCore> core_;
    std::uint64_t registryVersion_ = 0;
    bool registryKnown_ = false;
    Team winner_ = Team::None;
    bool computerWon_ = false;
    // The end scene the sting belongs to, and how long it has been shown.
    long endScene_ = -1;
    float onEndScene_ = 0;
    bool stingStarted_ = false;
};

// Fills the current world's match seam for the win sound: the run's BGM plays it, if there is one.
void WireWinSound();
