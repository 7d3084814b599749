#include "frontend/BGM.h"

#include "battle/GameCore.h"
#include "battle/MatchSeams.h"
#include "engine/GameObject.h"
#include "engine/World.h"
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

void BGM::OnGameEnd(Team winner) {
    GameCore* core = Services::ServiceLocator::TryGet<GameCore>();
    winner_ = winner;
    computerWon_ = winner == Team::B && core && core->ifAI;
}

// Each match brings its own event bus; the end of the match is heard on it.
void BGM::LookAgain() {
    const std::uint64_t version = Services::ServiceLocator::Version();
    if (registryKnown_ && version == registryVersion_) return;
    registryKnown_ = true;
    registryVersion_ = version;
    core_ = Services::ServiceLocator::TryGet<GameCore>();
    ListenForTheEnd();
}

void BGM::ListenForTheEnd() {
    auto* bus = Services::ServiceLocator::TryGet<Services::EventSystem>();
    if (!bus || bus == bus_.get()) return;
    bus_ = bus;
    bus->AddListener(Services::EEvent::OnGameEnd, engine::Callback<Team>(this, &BGM::OnGameEnd));
}

std::string_view BGM::ChooseMusic() {
    LookAgain();
    engine::World& world = engine::World::current();
    engine::Scene* scene = world.activeScene();
    if (scene && scene->buildIndex() == GameCore::kEndScene) {
        if (endScene_ != world.sceneSwitches()) {
            endScene_ = world.sceneSwitches();
            onEndScene_ = 0;
            stingStarted_ = false;
        }
        // The sting's clock stops with the game, as the music does.
        if (world.time().timeScale > 0) onEndScene_ += world.time().unscaledDeltaTime;
        if (onEndScene_ < kStingDelay) return "";
        if (stingStarted_) return world.music().wanted();
        stingStarted_ = true;
        return winner_ == Team::None ? kStingDraw : computerWon_ ? kStingLoss : kStingWin;
    }
    GameCore* core = core_.get();
    return core && core->currentState == GameState::Fighting ? kFight : kCalm;
}

void BGM::Update() {
    const std::string_view piece = ChooseMusic();
    engine::MusicPlayer& music = engine::World::current().music();
    if (piece.empty()) {
        music.Stop();
        return;
    }
    if (piece == music.wanted()) return;
    const bool sting = piece != kCalm && piece != kFight;
    // A piece missing from the resources leaves the music as it is.
    if (auto clip = engine::Resources::LoadSound(std::string(piece)))
        music.Play(clip, sting ? kStingVolume : kMusicVolume, !sting);
}

void WireWinSound() {
    MatchSeams::Current().playWinSound = [] {
        if (auto* bgm = Services::ServiceLocator::Get<BGM>()) bgm->PlayWinSound();
    };
}
