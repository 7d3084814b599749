/*
 * Runs one match from shopping through the fight to the end scene. Awake settles the random state,
 * Start fetches the services and mode settings, and InitGame wires up score texts, players, start
 * button, shop and, if asked for, the computer opponent. After that, calls drive it: FightReady
 * shows the button, its click runs StartFight, AddScore changes the totals, and OnGameEnd
 * announces the winner and schedules the end scene. The shop, opponent and win sound are reached
 * through MatchSeams, and each may be unset.
 */
#include "battle/GameCore.h"

#include <stdexcept>
#include <string>

#include "battle/HorseFactory.h"
#include "battle/MatchSeams.h"
#include "battle/PlayModeConfig.h"
#include "battle/RoadManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "services/ServiceLocator.h"

namespace {
// A null root counts as a missing path, so a scene lacking a needed object stops with a message
// naming it, not with a null dereference further on.
engine::Transform* Require(engine::Transform* root, std::string_view path, std::string_view under) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t)
        throw std::runtime_error("GameCore: the match scene has no \"" + std::string(path) +
                                 "\" under \"" + std::string(under) + "\"");
    return t;
}
}  // namespace

GameCore::GameCore() {
    MarkOther(&GameCore::roadManager);
    MarkOther(&GameCore::horseFactory);
}

GameCore::~GameCore() = default;

void GameCore::Awake() {
    Service::Awake();
    engine::GameObject::KeepAcrossLoads(gameObject());
    // A replay starts the match from the random state its code carries; the state is taken
    // here, where the match's own use of the random source begins.
    engine::RandomSource& random = engine::World::current().random();
    if (auto* config = Services::ServiceLocator::TryGet<Cores::PlayModeConfig>();
        config && config->replayRandomState) {
        random.SetState(*config->replayRandomState);
        // Used once and then cleared, so a later match does not start from this replay's state
        // again.
        config->replayRandomState.reset();
    }
    // Taken after a possible restore, so it holds the state this match really starts from,
    // replayed or not.
    startRandomState = random.State();
}

// The move goes to the registered GameCore; with none registered it is dropped.
void GameCore::RecordMove(MatchMove move) {
    if (auto* core = Services::ServiceLocator::TryGet<GameCore>()) core->moves.push_back(move);
}

void GameCore::Start() {
    Service::Start();
    using Services::ServiceLocator;
    eventSystem = ServiceLocator::Get<Services::EventSystem>();
    sceneController = ServiceLocator::Get<Services::SceneController>();
    if (auto* config = ServiceLocator::Get<Cores::PlayModeConfig>()) {
        engine::Log::Info("读到了配置文件,aiMode是{0}", config->AIMode());
        engine::Log::Info("{0}", config->AIMode());
        ifAI = config->IfAI();
        aiMode = config->AIMode();
        _ifRandom = config->IfRandom();
        startRandomModeLevel = config->randomModeDifficulty;
        // In random mode the level set for that mode replaces the one read above.
        if (_ifRandom) aiMode = config->randomModeDifficulty;
        config->SetWinEvent(eventSystem.get());
    } else {
        engine::Log::Info("我没读到");
    }
    if (!_ifRandom) ishop = FindShop(false);
    InitGame();
}

void GameCore::InitGame() {
    playerDic.clear();
    currentState = GameState::Shopping;

    engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
    if (!canvas) throw std::runtime_error("GameCore: the match scene has no \"UICanvas\"");
    engine::Transform* scoreUI = Require(canvas->transform(), "ScoreUI", "UICanvas");
    auto* scoreTextA = Require(scoreUI, "TeamABg/ScoreText", "ScoreUI")
                           ->gameObject()
                           ->GetComponent<engine::Text>();
    auto* scoreTextB = Require(scoreUI, "TeamBBg/ScoreText", "ScoreUI")
                           ->gameObject()
                           ->GetComponent<engine::Text>();

    // The shop must be known before the players are made, because their coin texts come from it;
    // without a shop they get null.
    if (_ifRandom) ishop = FindShop(true);
    Shop::IShop* active = ishop.get();
    engine::GameObject* holderA = engine::GameObject::Create("PlayerA");
    playerA =
        std::make_shared<PlayerInfo>(10, Team::A, holderA->transform(),
                                     active ? active->CoinText(Team::A) : nullptr, scoreTextA);
    engine::GameObject* holderB = engine::GameObject::Create("PlayerB");
    playerB =
        std::make_shared<PlayerInfo>(10, Team::B, holderB->transform(),
                                     active ? active->CoinText(Team::B) : nullptr, scoreTextB);
    playerDic = {{Team::A, playerA}, {Team::B, playerB}};

    engine::Transform* start = Require(canvas->transform(), "StartButton", "UICanvas");
    startButton = start->gameObject()->GetComponent<engine::Button>();
    if (!startButton)
        throw std::runtime_error("GameCore: \"UICanvas/StartButton\" is not a button");
    // Clicks are wired now, but the button stays hidden until FightReady shows it.
    startButton->onClick.AddListener(engine::Callback<>(this, &GameCore::StartFight));
    start->gameObject()->SetActive(false);

    if (active) active->SetPlayerInfo(playerDic);

    // The opponent comes last because it takes player B and the shop, both set up above. If none
    // is wired in, the error is logged and the match goes on without one.
    if (ifAI) {
        const MatchSeams& seams = MatchSeams::Current();
        if (seams.makeOpponent)
            ai = seams.makeOpponent({playerB, aiMode, eventSystem.get(), roadManager.get(), active,
                                     horseFactory.get()});
        else
            engine::Log::Error("GameCore: a computer opponent was asked for, but none is wired in");
    }
}

Shop::IShop* GameCore::FindShop(bool randomMode) const {
    const MatchSeams& seams = MatchSeams::Current();
    return seams.findShop ? seams.findShop(randomMode) : nullptr;
}

void GameCore::FightReady() {
    engine::Log::Info("FightReady");
    if (auto* b = startButton.get()) b->gameObject()->SetActive(true);
}

void GameCore::StartFight() {
    // The state changes before the roads start, so code run from OnStart already sees Fighting.
    currentState = GameState::Fighting;
    // The fight's physics and logic steps begin in step with the press: how long the sides took
    // to buy, and at what frame rate, does not shift the fight by a fraction of a step, so the
    // same moves play the same fight on any device and in a replay.
    engine::World::current().time().RestartFixedSteps();
    engine::Log::Warning("进入对战阶段");
    if (auto* b = startButton.get()) b->gameObject()->SetActive(false);
    if (auto* rm = roadManager.get()) rm->OnStart();
}

void GameCore::AddScore(Team team, int score) {
    // The lookup throws for a team without an entry, such as Team::None, and before InitGame has
    // filled the map.
    PlayerInfo& p = *playerDic.at(team);
    p.SetScores(p.Scores() + score);
}

int GameCore::GetScore(Team team) const {
    return playerDic.at(team)->Scores();
}

void GameCore::OnGameEnd() {
    // The scene change waits for the delay, while listeners get the winner at once: 3 to 2 names
    // A, and 2 to 2 gives None.
    Invoke(&GameCore::LoadEndScene, kEndSceneDelay);
    int a = GetScore(Team::A);
    int b = GetScore(Team::B);
    Team winner = a > b ? Team::A : a < b ? Team::B : Team::None;
    if (auto* bus = eventSystem.get()) bus->Invoke(Services::EEvent::OnGameEnd, winner);
}

// Without a scene controller the engine's own manager loads the same scene in the same mode.
void GameCore::LoadEndScene() {
    PlayWinSound();
    if (auto* sc = sceneController.get())
        sc->LoadScene(kEndScene, engine::LoadSceneMode::Single);
    else
        engine::SceneManager::LoadScene(kEndScene, engine::LoadSceneMode::Single);
}

// The win sound belongs to the sound service, which lives with the front end; the world's seams
// reach it.
void GameCore::PlayWinSound() {
    if (const auto& play = MatchSeams::Current().playWinSound) play();
}
