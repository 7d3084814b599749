#include "app/Runner.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <tuple>
#include <variant>

#include "app/BuildList.h"
#include "app/Script.h"
#include "app/ShopFront.h"
#include "app/StreamSink.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/PlayModeConfig.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "frontend/EndAnimation.h"
#include "frontend/EndChoices.h"
#include "frontend/GameManager.h"
#include "frontend/HandoffCover.h"
#include "frontend/LaneReport.h"
#include "frontend/MatchCode.h"
#include "frontend/PauseMenu.h"
#include "frontend/SoundControl.h"
#include "frontend/TurnBanner.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"
#include "services/TypeName.h"
#include "shop/HorseDesc.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoManager.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace fivelanes {
namespace {

constexpr int kMenuScene = 0;
constexpr int kMatchScene = 1;
constexpr int kRandomScene = 2;

struct Refused {
    std::string why;
};
// An `expect` line whose words are not on the screen.
struct Unmet {
    std::string why;
};

engine::Vec2 ScreenCentre(const engine::GameObject* widget) {
    const auto* rt = widget->GetComponent<engine::RectTransform>();
    engine::Vec3 c[4];
    rt->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

class Match {
  public:
    engine::World& world() { return runner_.world(); }
    Match(const RunnerOptions& options, std::uint64_t seed, std::ostream& out)
        : out_(out),
          sink_(out),
          runner_({options.assetsRoot, options.assetsOverlay, seed, false}, 1.0 / options.fps),
          fps_(options.fps) {
        runner_.world().AddLogSink(&sink_);
        // Every line goes to the output as it happens; the runner's in-memory copy of the log
        // would only grow with a long script of many matches.
        runner_.world().RemoveLogSink(&runner_.log());
        runner_.world().SetBuildList(BuildList());
        runner_.backend().clipboard = options.clipboard;
    }

    // Chooses the mode in the menu as a player does (its buttons, then its transition) and
    // waits for the match scene. Without a mode the standard match scene opens on its own, with
    // the core's presets.
    // `replay`: the match starts from the code's random state and the run's random-mode level.
    void Load(const std::optional<PlayMode>& mode, std::optional<AI::AIMode> level,
              const MatchCodes::MatchCode* replay = nullptr) {
        int scene = kMatchScene;
        if (mode) {
            if (!AtMenu()) {
                runner_.world().LoadSceneNow(kMenuScene);
                runner_.Frame();
            }
            if (replay)
                if (auto* config = Services::ServiceLocator::Get<Cores::PlayModeConfig>()) {
                    config->replayRandomState = replay->randomState;
                    config->randomModeDifficulty = replay->randomModeLevel;
                }
            std::vector<std::string> clicks;
            switch (*mode) {
                case PlayMode::TwoPlayers:
                    clicks = {"Buttons/StartButton"};
                    break;
                case PlayMode::Computer:
                    clicks = {"Buttons/AIButton",
                              "AIModePanel/" +
                                  std::string(AI::ToText(level.value_or(AI::AIMode::Easy))) +
                                  "Button"};
                    break;
                case PlayMode::Random:
                    // A named level replaces the record's own; otherwise the level the run has
                    // reached carries on.
                    if (level)
                        if (auto* config = Services::ServiceLocator::Get<Cores::PlayModeConfig>())
                            config->randomModeDifficulty = *level;
                    clicks = {"Buttons/RandomButton"};
                    scene = kRandomScene;
                    break;
            }
            computer_ = *mode != PlayMode::TwoPlayers;
            for (const std::string& path : clicks) {
                engine::GameObject* widget = MenuWidget(path);
                if (!widget) throw std::runtime_error("the menu has no " + path);
                runner_.Click(ScreenCentre(widget));
                runner_.Frame();
            }
            if (!runner_.RunUntil([&] { return SceneIndex() == scene; }, Frames(10)))
                throw std::runtime_error("the menu did not load the match scene");
        } else {
            runner_.world().LoadSceneNow(scene);
        }
        Attach(scene);
    }

    // The match scene `scene` has just been loaded: its first frame runs, then the runner finds
    // the core and the shop and listens for the match's end.
    void Attach(int scene) {
        ended_ = false;
        finalCode_.reset();
        resultPrinted_ = false;
        leftToMenu_ = false;
        winner_ = Team::None;
        scoreA_ = scoreB_ = 0;
        laneLines_.clear();
        runner_.Frame();
        core_ = Services::ServiceLocator::Get<GameCore>();
        if (scene == kRandomScene)
            shop_ = ShopFront(Services::ServiceLocator::Get<Shop::Repo::RepoManager>());
        else
            shop_ = ShopFront(Services::ServiceLocator::Get<Shop::ShopManager>());
        if (auto* bus = Services::ServiceLocator::Get<Services::EventSystem>())
            bus->AddListener(
                Services::EEvent::OnGameEnd, engine::Callback<Team>([this](Team winner) {
                    // The end scene destroys the core: keep its final scores.
                    winner_ = winner;
                    scoreA_ = core_ ? core_->GetScore(Team::A) : 0;
                    scoreB_ = core_ ? core_->GetScore(Team::B) : 0;
                    if (auto* recorder = core_ ? core_->GetComponent<LaneRecorder>() : nullptr) {
                        recorder->Finish();
                        laneLines_ = recorder->Lines();
                    }
                    if (core_) finalCode_ = MatchCodes::FromMatch(*core_);
                    ended_ = true;
                }));
        if (!core_ || !shop_) throw std::runtime_error("the match scene has no game core or shop");
    }

    // False when the game refused the move.
    bool Run(const ScriptCommand& c) {
        using K = ScriptCommand::Kind;
        try {
            switch (c.kind) {
                case K::Pick:
                    Pick(c.team, c.horse);
                    break;
                case K::Place:
                    Place(c.team, c.lane);
                    break;
                case K::Buy:
                    Pick(c.team, c.horse);
                    Place(c.team, c.lane);
                    break;
                case K::Undo:
                    Undo(c.team);
                    break;
                case K::Point:
                    Point(c.team, c.lane);
                    break;
                case K::Start:
                    Start();
                    break;
                case K::Wait:
                    Wait(c.seconds);
                    break;
                case K::End:
                    End();
                    break;
                case K::Menu:
                    Menu();
                    break;
                case K::Mode:
                    if (!AtMenu()) throw Refused{"choose a mode in the menu: go to the menu first"};
                    Load(c.mode, c.level);
                    break;
                case K::Handoff:
                    Handoff();
                    break;
                case K::Pause:
                    Pause();
                    break;
                case K::Resume:
                    Resume();
                    break;
                case K::Restart:
                    Restart();
                    break;
                case K::Quit:
                    Quit();
                    break;
                case K::Inspect:
                    Inspect(c.team, c.lane);
                    break;
                case K::InspectCard:
                    InspectCard(c.horse);
                    break;
                case K::Rematch:
                    Replay("RematchButton", "the end scene has no rematch button");
                    break;
                case K::Next:
                    Replay("NextButton", "no next level is offered");
                    break;
                case K::ReplayMatch:
                    Replay("ReplayButton", "the end scene has no replay button");
                    break;
                case K::ExpectBanner:
                    ExpectBanner(c.text);
                    break;
                case K::ExpectEnd:
                    ExpectEnd(c.text);
                    break;
                case K::Sound:
                    Sound(c.music, c.on);
                    break;
                case K::ExpectMusic:
                    ExpectMusic(c.line, c.piece);
                    break;
                case K::Code:
                    out_ << "code: " << MatchCodes::Encode(Code(), MatchCodes::ContentDigest())
                         << "\n";
                    break;
            }
        } catch (const Refused& r) {
            out_ << fmt::format("script line {}: refused: {}\n", c.line, r.why);
            return false;
        } catch (const Unmet& u) {
            expectationFailed_ = true;
            out_ << fmt::format("script line {}: expected: {}\n", c.line, u.why);
            return false;
        }
        return true;
    }

    BoardView View() {
        BoardView v;
        if (!core_ || !shop_ || ended_) return v;
        engine::Button* start = core_->startButton.get();
        v.startShown = start && start->gameObject()->activeInHierarchy();
        auto* p = putter();
        if (!v.startShown && core_->currentState == GameState::Shopping && p &&
            p->gameObject()->activeInHierarchy())
            v.turn = shop_.curTeam();
        for (Team team : {Team::A, Team::B}) {
            const int t = static_cast<int>(team);
            if (PlayerInfo* player = shop_.record(team)) {
                v.coins[t] = player->Coins();
                v.horses[t] = static_cast<int>(player->ownHorses.size());
            }
            if (!core_->roadManager) continue;
            for (int lane = 1; lane <= kLaneCount; ++lane) {
                Road* road = core_->roadManager->GetRoad(lane);
                Horse* horse = road ? road->GetHorse(team) : nullptr;
                if (!horse) continue;
                v.lanes[lane - 1][t] = {horse->type, horse->damage, horse->ifHiding};
            }
        }
        return v;
    }

    bool ended() const { return ended_; }
    // The run left its last match for the menu (`quit`): nothing is unfinished.
    bool leftToMenu() const { return leftToMenu_; }
    std::tuple<int, int, Team> Result() const { return {scoreA_, scoreB_, winner_}; }
    bool expectationFailed() const { return expectationFailed_; }
    // Error lines the run has logged (a refused data file among them).
    std::size_t errorsLogged() const { return sink_.errors(); }

    // The match so far: the whole of it once it has ended.
    MatchCodes::MatchCode Code() {
        if (finalCode_) return *finalCode_;
        if (!core_) throw Refused{"there is no match"};
        MatchCodes::MatchCode code = MatchCodes::FromMatch(*core_);
        if (code.started) code.fightSteps = static_cast<int>(FightSteps());
        return code;
    }

    // Plays a match code's moves as a player makes them; the first one the game refuses ends
    // the replay with the reason.
    std::optional<std::string> Replay(const MatchCodes::MatchCode& code) {
        if (!core_ || core_->startRandomState != code.randomState)
            return "the match did not start from the code's random state";
        for (std::size_t i = 0; i < code.moves.size(); ++i) {
            const MatchCodes::Move& m = code.moves[i];
            auto refused = [&](const std::string& why) {
                return fmt::format("move {} of the match code ({}) is refused: {}", i + 1,
                                   MatchCodes::Describe(m), why);
            };
            try {
                const Team team = shop().curTeam();
                if (m.lane == MatchCodes::Move::kRefused) {
                    try {
                        Pick(team, m.horse);
                    } catch (const Refused& r) {
                        if (r.why.starts_with("too few coins")) continue;
                        throw;
                    }
                    return refused("the purchase went through");
                }
                Pick(team, m.horse);
                if (m.lane == MatchCodes::Move::kUndone)
                    Undo(team);
                else
                    Place(team, m.lane);
            } catch (const Refused& r) {
                return refused(r.why);
            }
        }
        if (!code.started) return std::nullopt;
        try {
            Start();
        } catch (const Refused& r) {
            return fmt::format("the fight of the match code cannot start: {}", r.why);
        }
        if (code.fightSteps)
            runner_.RunUntil([&] { return FightSteps() >= *code.fightSteps; },
                             Frames(*code.fightSteps / 60.0) * 2);
        else
            End();
        return std::nullopt;
    }

    // As the sound control does; `sound` lines before the first move hold from the start.
    void Sound(bool music, bool on) {
        const auto setting = music ? SoundToggle::Setting::Music : SoundToggle::Setting::Effects;
        if (SoundToggle::IsOn(setting) == on) return;
        // Where the control is on screen (the menu, the pause overlay), it is clicked.
        for (engine::Behaviour* b : runner_.world().behaviours()) {
            auto* toggle = dynamic_cast<SoundToggle*>(b);
            if (!toggle || toggle->setting != setting || !toggle->isActiveAndEnabled()) continue;
            runner_.Click(ScreenCentre(toggle->gameObject()));
            if (SoundToggle::IsOn(setting) != on)
                throw Refused{"the sound control did not respond"};
            return;
        }
        SoundToggle::Set(setting, on);
    }

    // The finished match's result, once (`menu` prints it when it leaves the end scene).
    void PrintResult() {
        if (resultPrinted_) return;
        resultPrinted_ = true;
        for (const std::string& line : laneLines_) out_ << line << "\n";
        out_ << fmt::format("result: A={} B={} winner={}\n", scoreA_, scoreB_, ToText(winner_));
    }

  private:
    ShopFront& shop() {
        if (!shop_) throw Refused{"the shop is gone"};
        return shop_;
    }
    Shop::HorsePutter* putter() { return shop().putter(); }
    Horse* held() {
        auto* p = putter();
        return p ? p->HeldHorse() : nullptr;
    }
    // The open button opens the panel, or takes back a purchase that is not placed yet.
    void ClickOpenButton() {
        engine::Button* button = shop().openButton();
        if (!button) throw Refused{"the shop has no open button"};
        runner_.Click(ScreenCentre(button->gameObject()));
    }
    int Frames(double seconds) const { return static_cast<int>(std::ceil(seconds * fps_)) + 2; }
    long FightSteps() { return runner_.world().time().logicStepCount - startStep_; }
    void WaitForSlides() {
        runner_.RunUntil([this] { return !shop_ || !shop_.ifAnim(); }, Frames(5));
    }

    void RequireTurn(Team team) {
        if (ended_ || !core_) throw Refused{"the match is over"};
        // The next side takes the device: a move while the hand-off cover is up taps it first.
        LiftCover();
        if (core_->currentState != GameState::Shopping) throw Refused{"the fight has begun"};
        auto* p = putter();
        engine::Button* start = core_->startButton.get();
        if (!p || !p->gameObject()->activeInHierarchy() ||
            (start && start->gameObject()->activeInHierarchy()))
            throw Refused{"nobody can buy any more"};
        if (computer_ && team == Team::B) throw Refused{"team B is the computer"};
        if (shop().curTeam() != team)
            throw Refused{
                fmt::format("not {}'s turn ({} buys now)", ToText(team), ToText(shop().curTeam()))};
    }

    Shop::ShopItem* Card(const std::optional<EHorse>& kind) {
        Shop::ShopItem* best = nullptr;
        for (Shop::ShopItem* card : shop().cards()) {
            if (!card->gameObject()->activeInHierarchy()) continue;
            if (kind ? card->type == *kind : (!best || card->price < best->price)) {
                best = card;
                if (kind) break;
            }
        }
        if (!best)
            throw Refused{kind ? fmt::format("{} is not on offer", ToText(*kind))
                               : std::string("no card is on offer")};
        return best;
    }

    // The card panel, opened through the open button unless it is open.
    void OpenPanel() {
        WaitForSlides();
        if (shop().ifShow()) return;
        ClickOpenButton();
        WaitForSlides();
        if (!shop().ifShow()) throw Refused{"the shop did not open"};
    }

    void Pick(Team team, const std::optional<EHorse>& kind) {
        RequireTurn(team);
        if (held())
            throw Refused{fmt::format("{} already holds a horse: place it or undo", ToText(team))};
        OpenPanel();
        Shop::ShopItem* card = Card(kind);
        runner_.Click(ScreenCentre(card->gameObject()));
        if (!held()) {
            PlayerInfo* player = shop().record(team);
            throw Refused{fmt::format("too few coins: {} holds {}, {} costs {}", ToText(team),
                                      player ? player->Coins() : 0, ToText(card->type),
                                      card->price)};
        }
        WaitForSlides();
    }

    // The screen point of that side's marker of the lane.
    engine::Vec2 MarkerPoint(Team team, int lane) {
        Road* road = core_ && core_->roadManager ? core_->roadManager->GetRoad(lane) : nullptr;
        if (!road) throw Refused{fmt::format("there is no lane {}", lane)};
        engine::Transform* marker =
            road->transform()->Find(team == Team::A ? "LeftStart" : "RightStart");
        if (!marker) throw Refused{fmt::format("lane {} has no marker for {}", lane, ToText(team))};
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(marker->position());
        return {s.x, s.y};
    }

    // The pointer comes to rest on the marker; the frame after, the board has seen it there.
    void Point(Team team, int lane) {
        runner_.MovePointer(MarkerPoint(team, lane));
        runner_.Frames(2);
    }

    void Place(Team team, int lane) {
        RequireTurn(team);
        if (!held()) throw Refused{fmt::format("{} holds no horse: pick one first", ToText(team))};
        engine::Vec2 s = MarkerPoint(team, lane);
        Horse* horse = held();
        runner_.Click({s.x, s.y});
        if (held() == horse)
            throw Refused{fmt::format("lane {} is occupied for {}", lane, ToText(team))};
    }

    void Undo(Team team) {
        RequireTurn(team);
        if (!held()) throw Refused{fmt::format("{} has no purchase to undo", ToText(team))};
        WaitForSlides();
        ClickOpenButton();
        if (held()) throw Refused{"the purchase could not be undone"};
        WaitForSlides();
    }

    void Start() {
        if (ended_ || !core_) throw Refused{"the match is over"};
        engine::Button* button = core_->startButton.get();
        if (!button || !button->gameObject()->activeInHierarchy())
            throw Refused{"the start button is not shown"};
        runner_.Click(ScreenCentre(button->gameObject()));
        if (core_->currentState != GameState::Fighting) throw Refused{"the fight did not start"};
        // The fight's clock restarted with the press, and may have taken steps since.
        const engine::TimeState& time = runner_.world().time();
        startStep_ = time.logicStepCount - time.logicIndex;
    }

    // The pause button, pressed as a player does.
    void ExpectMusic(int line, const std::string& piece) {
        std::string heard = runner_.world().musicHeard();
        if (heard == piece) return;
        expectationFailed_ = true;
        out_ << fmt::format("script line {}: expected music {}, heard {}\n", line,
                            piece.empty() ? "none" : piece, heard.empty() ? "none" : heard);
    }

    void Wait(double seconds) { runner_.RunSeconds(seconds, Frames(seconds) * 2); }

    bool EndSceneLoaded() {
        engine::Scene* scene = runner_.world().activeScene();
        return scene && scene->buildIndex() == GameCore::kEndScene;
    }

    // The end scene's score labels once it has filled them in, or null.
    std::pair<engine::Text*, engine::Text*> EndScores() {
        if (!EndSceneLoaded()) return {};
        engine::GameObject* obj = runner_.world().activeScene()->FindObject("EndAnimation");
        auto* anim = obj ? obj->GetComponent<EndAnimation>() : nullptr;
        engine::Text* a = anim ? anim->teamAScore.get() : nullptr;
        engine::Text* b = anim ? anim->teamBScore.get() : nullptr;
        if (!a || !b || !anim->started()) return {};
        return {a, b};
    }

    // Waits for the end scene to show the scores, and takes the result from its labels.
    void End() {
        double until = runner_.world().time().time + kEndTimeout;
        runner_.RunUntil(
            [&] {
                return (ended_ && EndScores().first) || runner_.world().time().time >= until - 1e-9;
            },
            Frames(kEndTimeout) * 2);
        auto [a, b] = EndScores();
        if (!a) return;
        auto read = [](const engine::Text* label, int fallback) {
            int n = 0;
            const std::string& t = label->text();
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
            return ec == std::errc{} && end == t.data() + t.size() ? n : fallback;
        };
        scoreA_ = read(a, scoreA_);
        scoreB_ = read(b, scoreB_);
    }

    // From the end scene back to the menu through its button; prints the match's result and
    // what the run still holds (services and objects), which must not grow from match to match.
    void Menu() {
        if (!ended_ || !EndScores().first) throw Refused{"the end scene is not shown"};
        engine::GameObject* button = runner_.world().activeScene()->FindObject("EndButton");
        if (!button) throw Refused{"the end scene has no button"};
        engine::Vec3 s =
            engine::Camera::main()->WorldToScreenPoint(button->transform()->position());
        runner_.Click({s.x, s.y});
        if (!runner_.RunUntil([&] { return AtMenu(); }, Frames(5)))
            throw Refused{"the menu did not load"};
        runner_.Frame();
        core_ = nullptr;
        shop_ = ShopFront();
        // The headless backend's record of the sounds played is not read here; a long run of
        // matches should not keep it.
        runner_.backend().playedSounds.clear();
        PrintResult();
        PrintHoldings();
    }

    void PrintHoldings() {
        std::vector<std::string> services;
        std::size_t objects = 0;
        for (engine::Scene* scene : {runner_.world().activeScene(), runner_.world().keptScene()})
            for (const auto& obj : scene->objects()) {
                if (obj->destroyed()) continue;
                ++objects;
                for (Services::Service* service : obj->GetComponents<Services::Service>())
                    services.push_back(Services::QualifiedName(typeid(*service)));
            }
        std::sort(services.begin(), services.end());
        out_ << fmt::format("menu: {} objects, {} behaviours, {} routines, services: {}\n", objects,
                            runner_.world().behaviours().size(), runner_.world().routineCount(),
                            fmt::join(services, " "));
    }

    int SceneIndex() {
        engine::Scene* scene = runner_.world().activeScene();
        return scene ? scene->buildIndex() : -1;
    }
    bool AtMenu() { return SceneIndex() == kMenuScene; }
    engine::GameObject* MenuWidget(const std::string& path) {
        engine::GameObject* canvas = runner_.world().activeScene()->FindObject("MenuCanvas");
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    // The component `T` on the root object `name` of the active scene, or null.
    template <typename T>
    T* SceneComponent(const char* name) {
        engine::Scene* scene = runner_.world().activeScene();
        engine::GameObject* obj = scene ? scene->FindObject(name) : nullptr;
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    HandoffCover* Cover() { return SceneComponent<HandoffCover>("HandoffCanvas"); }
    PauseMenu* PauseOverlay() { return SceneComponent<PauseMenu>("PauseCanvas"); }

    // Taps the hand-off cover, if it is up, and waits until it has lifted (it stays while a
    // face-down horse is still fading).
    bool LiftCover() {
        HandoffCover* cover = Cover();
        if (!cover || !cover->shown()) return false;
        runner_.Click({engine::kScreenWidth / 2, engine::kScreenHeight / 2});
        runner_.RunUntil([&] { return !cover->shown(); }, Frames(3));
        return true;
    }

    void Handoff() {
        if (!LiftCover()) throw Refused{"no hand-off cover is shown"};
    }

    void RequireMatch() {
        if (!core_ || EndSceneLoaded() || AtMenu()) throw Refused{"no match is being played"};
    }

    // The overlay's button `name`, clicked.
    void ClickPauseButton(PauseMenu* pause, const char* name) {
        engine::Transform* t =
            pause->overlay ? pause->overlay->transform()->Find(std::string("Panel/Rows/") + name)
                           : nullptr;
        if (!t) {
            // Rows are numbered; find the button by name under any of them.
            engine::Transform* rows =
                pause->overlay ? pause->overlay->transform()->Find("Panel/Rows") : nullptr;
            for (engine::Transform* row : rows ? rows->children() : engine::Transform::ChildList{})
                if ((t = row->Find(name))) break;
        }
        if (!t) throw Refused{fmt::format("the pause overlay has no {}", name)};
        runner_.Click(ScreenCentre(t->gameObject()));
    }

    void Pause() {
        RequireMatch();
        PauseMenu* pause = PauseOverlay();
        if (!pause) throw Refused{"the match has no pause overlay"};
        if (pause->shown()) throw Refused{"the game is paused already"};
        // Escape, as on a keyboard (the phone's back key does the same).
        runner_.PressKey("Escape");
        runner_.Frame();
        runner_.ReleaseKey("Escape");
        runner_.Frame();
        if (!pause->shown()) throw Refused{"the pause overlay did not open"};
    }

    void Resume() {
        RequireMatch();
        PauseMenu* pause = PauseOverlay();
        if (!pause || !pause->shown()) throw Refused{"the game is not paused"};
        ClickPauseButton(pause, "ResumeButton");
        if (pause->shown()) throw Refused{"the pause overlay did not close"};
    }

    // Opens the pause overlay unless it is open, and clicks one of its buttons; waits for the
    // scene that the button loads.
    void LeaveThroughPause(const char* button, int scene) {
        RequireMatch();
        PauseMenu* pause = PauseOverlay();
        if (!pause) throw Refused{"the match has no pause overlay"};
        if (!pause->shown()) Pause();
        long switches = engine::SceneManager::sceneSwitchCount();
        ClickPauseButton(pause, button);
        if (!runner_.RunUntil(
                [&] {
                    return engine::SceneManager::sceneSwitchCount() != switches &&
                           SceneIndex() == scene;
                },
                Frames(5)))
            throw Refused{"the scene did not change"};
        core_ = nullptr;
        shop_ = ShopFront();
    }

    void Restart() {
        int scene = SceneIndex();
        LeaveThroughPause("RestartButton", scene);
        Attach(scene);
    }

    // Leaves the match for the menu and prints what the run still holds, as after `menu`.
    void Quit() {
        LeaveThroughPause("MenuButton", kMenuScene);
        runner_.Frame();
        runner_.backend().playedSounds.clear();
        ended_ = false;
        leftToMenu_ = true;
        PrintHoldings();
    }

    // A long press (the pointer held down for longer than a long press, then released) on that
    // side's marker of the lane: the horse's tooltip shows and stays while the finger rests.
    void Inspect(Team team, int lane) {
        RequireMatch();
        if (core_->currentState != GameState::Shopping)
            throw Refused{"tooltips show only while shopping"};
        LiftCover();
        Road* road = core_->roadManager ? core_->roadManager->GetRoad(lane) : nullptr;
        Horse* horse = road ? road->GetHorse(team) : nullptr;
        if (!horse) throw Refused{fmt::format("{} has no horse on lane {}", ToText(team), lane)};
        LongPress(MarkerPoint(team, lane));
        auto* desc = horse->GetComponent<HorseDesc>();
        engine::RectTransform* box = desc ? desc->root.get() : nullptr;
        if (!box || !box->gameObject()->activeInHierarchy())
            throw Refused{fmt::format("lane {}'s horse of {} shows no tooltip{}", lane,
                                      ToText(team), horse->ifHiding ? " (face down)" : "")};
    }

    void LongPress(engine::Vec2 at) {
        runner_.MovePointer(at);
        runner_.PointerDown(at);
        runner_.Frame();
        runner_.RunSeconds(engine::kLongPressSeconds + 0.1, Frames(1) * 4);
        runner_.PointerUp(at);
        runner_.Frames(2);
    }

    // A long press on a card of the open panel: its description shows, nothing is bought.
    void InspectCard(const std::optional<EHorse>& kind) {
        RequireMatch();
        Team team = shop().curTeam();
        RequireTurn(team);
        if (held()) throw Refused{fmt::format("{} holds a horse: place it or undo", ToText(team))};
        OpenPanel();
        Shop::ShopItem* card = Card(kind);
        LongPress(ScreenCentre(card->gameObject()));
        if (held()) throw Refused{"the long press bought the horse"};
        engine::GameObject* d = card->descRoot.get();
        if (!d || !d->activeInHierarchy())
            throw Refused{fmt::format("{}'s card shows no description", ToText(card->type))};
    }

    EndChoices* Choices() {
        if (!EndSceneLoaded()) return nullptr;
        return SceneComponent<EndChoices>("EndChoices");
    }

    // From the end scene into the next match through one of its buttons: prints the finished
    // match's result first, as `menu` does.
    void Replay(const char* buttonName, const char* missing) {
        if (!ended_ || !EndScores().first) throw Refused{"the end scene is not shown"};
        EndChoices* choices = Choices();
        engine::GameObject* button = nullptr;
        if (choices)
            if (engine::Transform* t = choices->transform()->Find(buttonName))
                button = t->gameObject();
        if (!button || !button->activeInHierarchy()) throw Refused{missing};
        int scene = -1;
        long switches = engine::SceneManager::sceneSwitchCount();
        runner_.Click(ScreenCentre(button));
        if (!runner_.RunUntil(
                [&] {
                    scene = SceneIndex();
                    return engine::SceneManager::sceneSwitchCount() != switches &&
                           (scene == kMatchScene || scene == kRandomScene);
                },
                Frames(5)))
            throw Refused{"the match did not load"};
        runner_.backend().playedSounds.clear();
        PrintResult();
        core_ = nullptr;
        shop_ = ShopFront();
        Attach(scene);
    }

    // What the match screen says: the hand-off cover while it is up, else the turn banner.
    void ExpectBanner(const std::string& text) {
        std::string shown;
        if (HandoffCover* cover = Cover(); cover && cover->shown()) {
            shown = HandoffCover::CoverText(cover->next());
        } else if (auto* banner = SceneComponent<TurnBanner>("BannerCanvas")) {
            shown = banner->text();
        } else {
            throw Unmet{fmt::format("banner \"{}\", but no match screen is shown", text)};
        }
        if (shown.find(text) == std::string::npos)
            throw Unmet{fmt::format("banner \"{}\", but it reads \"{}\"", text, shown)};
    }

    // Waits for the end scene, then looks for the words among what it says.
    void ExpectEnd(const std::string& text) {
        runner_.RunUntil([&] { return ended_ && EndScores().first; }, Frames(5));
        EndChoices* choices = ended_ && EndScores().first ? Choices() : nullptr;
        if (!choices) throw Unmet{fmt::format("end \"{}\", but the end scene is not shown", text)};
        std::vector<std::string> texts = choices->ScreenTexts();
        for (const std::string& t : texts)
            if (t.find(text) != std::string::npos) return;
        throw Unmet{fmt::format("end \"{}\", but it says \"{}\"", text, fmt::join(texts, " / "))};
    }

    std::ostream& out_;
    // Declared before the runner, so that it outlives the world that writes to it: the world's
    // teardown runs every object's OnDisable and OnDestroy, which may log.
    StreamSink sink_;
    engine::headless::HeadlessRunner runner_;
    int fps_;
    engine::Ref<GameCore> core_;
    ShopFront shop_;
    // Team B is the computer (against the computer and in the random mode).
    bool computer_ = false;
    bool ended_ = false;
    bool expectationFailed_ = false;
    bool resultPrinted_ = false;
    bool leftToMenu_ = false;
    std::vector<std::string> laneLines_;
    // The logic step count when the fight started: the fight's steps, at any frame rate.
    long startStep_ = 0;
    std::optional<MatchCodes::MatchCode> finalCode_;
    Team winner_ = Team::None;
    int scoreA_ = 0;
    int scoreB_ = 0;
};

}  // namespace

MatchOutcome PlayMatch(const RunnerOptions& options, const Script& setup, const MovePolicy& policy,
                       std::ostream& out) {
    const std::uint64_t seed = options.seed.value_or(setup.seed.value_or(kDefaultSeed));
    MatchOutcome outcome;
    std::string& script = outcome.script;
    script = fmt::format("seed {}\n", seed);
    if (setup.mode) {
        switch (*setup.mode) {
            case PlayMode::TwoPlayers:
                script += "mode two-players\n";
                break;
            case PlayMode::Computer:
                script += fmt::format("mode ai {}\n", AI::ToText(setup.level));
                break;
            case PlayMode::Random:
                script += fmt::format("mode random {}\n", AI::ToText(setup.level));
                break;
        }
    }
    Match match(options, seed, out);
    match.Load(setup.mode, setup.level);
    // Each line of the replay script is numbered as the runner numbers it.
    int line = 2 + (setup.mode ? 1 : 0);
    auto run = [&](ScriptCommand c) {
        c.line = line++;
        script += ScriptLine(c) + "\n";
        return match.Run(c);
    };
    // Every move buys a horse or starts the fight; a policy that never stops is cut off.
    for (int moves = 0; moves < 64; ++moves) {
        BoardView view = match.View();
        if (view.startShown) {
            ScriptCommand start;
            start.kind = ScriptCommand::Kind::Start;
            ScriptCommand end;
            end.kind = ScriptCommand::Kind::End;
            if (run(start) && run(end) && match.ended()) {
                outcome.finished = true;
                match.PrintResult();
                std::tie(outcome.scoreA, outcome.scoreB, outcome.winner) = match.Result();
            } else {
                out << "result: unfinished\n";
            }
            return outcome;
        }
        std::optional<ScriptCommand> c = policy(view);
        if (!c || !run(*c)) return outcome;
    }
    return outcome;
}

int RunReplay(const RunnerOptions& options, std::string_view text, std::ostream& out,
              std::ostream& err) {
    // The output is held back until the whole replay has run: a code whose moves the game
    // refuses prints its reason alone, never part of a wrong match.
    std::ostringstream held;
    int result = kRunOk;
    {
        Match match(options, kDefaultSeed, held);
        // The digest is of the data files the match would load.
        auto decoded = MatchCodes::Decode(text, MatchCodes::ContentDigest());
        if (auto* error = std::get_if<MatchCodes::CodeError>(&decoded)) {
            err << error->why << "\n";
            return kRunBadScript;
        }
        const MatchCodes::MatchCode& code = std::get<MatchCodes::MatchCode>(decoded);
        const PlayMode mode = code.mode == MatchCodes::Mode::Random     ? PlayMode::Random
                              : code.mode == MatchCodes::Mode::Computer ? PlayMode::Computer
                                                                        : PlayMode::TwoPlayers;
        match.Load(mode, code.level, &code);
        if (auto why = match.Replay(code)) {
            err << *why << "\n";
            return kRunBadScript;
        }
        if (options.atEnd) options.atEnd(match.world());
        if (match.ended()) {
            match.PrintResult();
        } else {
            held << "result: unfinished\n";
            result = kRunUnfinished;
        }
    }
    out << held.str();
    return result;
}

int RunScript(const RunnerOptions& options, std::ostream& out) {
    auto parsed = ParseScript(options.scriptText);
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        out << fmt::format("script line {}: {}\n", error->line, error->why);
        return kRunBadScript;
    }
    const Script& script = std::get<Script>(parsed);
    std::uint64_t seed = options.seed.value_or(script.seed.value_or(kDefaultSeed));

    Match match(options, seed, out);
    engine::SoundSettings& sound = match.world().sound();
    sound.music = script.musicOn.value_or(sound.music);
    sound.effects = script.effectsOn.value_or(sound.effects);
    match.Load(script.mode, script.level);
    for (const ScriptCommand& c : script.commands) {
        match.Run(c);
        // An `end` that timed out ends the output.
        if (c.kind == ScriptCommand::Kind::End && !match.ended()) break;
    }
    if (options.atEnd) options.atEnd(match.world());
    if (!match.ended() && !match.leftToMenu()) {
        out << "result: unfinished\n";
        return match.expectationFailed() ? kRunExpectationFailed : kRunUnfinished;
    }
    if (match.ended()) match.PrintResult();
    if (match.expectationFailed()) return kRunExpectationFailed;
    // A run that logged an error (a data file refused, a step abandoned) did not go well.
    return match.errorsLogged() > 0 ? kRunFailed : kRunOk;
}

}  // namespace fivelanes
