/*
 * Replays a recorded match by queueing pointer input at the places a player would press, so each
 * move goes through the shop's own cards and buttons and the lane markers. Begin creates an object
 * that outlives scene loads, Start copies the code's mode, levels and random state into the
 * play-mode record and asks for the match scene, and the Run coroutine waits for that match and
 * then plays the moves in order. Since game state changes only in answer to that input, Run keeps
 * waiting for covers and shop animations before it presses again.
 */
#include "app/ReplayDirector.h"

#include "app/ShopFront.h"
#include "battle/GameCore.h"
#include "battle/PlayModeConfig.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "frontend/HandoffCover.h"
#include "frontend/MatchExit.h"
#include "frontend/Widgets.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"

namespace fivelanes {
namespace {

using Services::ServiceLocator;

// Corners 0 and 2 are diagonal opposites, so half their sum is the centre: (100, 50) and (300,
// 250) give (200, 150). The result is used as a screen point without a camera, and the widget must
// have a RectTransform.
engine::Vec2 ScreenCentre(const engine::GameObject* widget) {
    const auto* rt = widget->GetComponent<engine::RectTransform>();
    engine::Vec3 c[4];
    rt->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The screen point of a side's marker of a lane, or none.
std::optional<engine::Vec2> MarkerPoint(GameCore* core, Team team, int lane) {
    // A missing core, road manager or road all end as a null marker, which the caller sees as an
    // empty result.
    Road* road = core && core->roadManager ? core->roadManager->GetRoad(lane) : nullptr;
    engine::Transform* marker =
        road ? road->transform()->Find(team == Team::A ? "LeftStart" : "RightStart") : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!marker || !camera) return std::nullopt;
    // The marker stands in the world, not on a canvas, so its position goes through the main
    // camera; the depth is dropped.
    engine::Vec3 s = camera->WorldToScreenPoint(marker->position());
    return engine::Vec2{s.x, s.y};
}

// Looked up afresh on each call, so no pointer is held across frames; null means there is no cover
// to wait for.
HandoffCover* Cover() {
    engine::Scene* scene = engine::World::current().activeScene();
    engine::GameObject* canvas = scene ? scene->FindObject("HandoffCanvas") : nullptr;
    return canvas ? canvas->GetComponent<HandoffCover>() : nullptr;
}

}  // namespace

void ReplayDirector::Begin(const MatchCodes::MatchCode& code) {
    engine::GameObject* obj = engine::GameObject::Create("ReplayDirector");
    engine::GameObject::KeepAcrossLoads(obj);
    // The "回放" tag, over every scene of the replay, in the bottom-right corner that no scene uses
    // (the top centre holds the round counter).
    engine::GameObject* canvas = widgets::OverlayCanvas("ReplayCanvas", 40, obj->transform());
    engine::GameObject* tag =
        widgets::Rect("Tag", canvas->transform(), {1, 0}, {-36, 24}, {200, 84}, {1, 0});
    // The tag must not take the pointer input that the replay queues.
    widgets::Picture(tag, "", widgets::kPlate)->SetRaycastTarget(false);
    widgets::Label(widgets::Fill("Text", tag->transform()), "回放", 44, widgets::kGold);
    // The code is stored after the component is added; Start depends on it being there.
    obj->AddComponent<ReplayDirector>()->code = code;
}

// The match scene is loaded before the first frame, so that a replay asked for before any scene
// exists (the command line's) starts once the menu has made the play-mode record.
void ReplayDirector::Start() {
    auto* config = ServiceLocator::TryGet<Cores::PlayModeConfig>();
    if (!config) {
        engine::Log::Warning("回放: no play-mode record, the replay cannot start");
        engine::GameObject::Destroy(gameObject());
        return;
    }
    const bool random = code.mode == MatchCodes::Mode::Random;
    // Every mode except TwoPlayers counts as against the computer, Random included.
    config->SetPlayModeConfig(code.mode != MatchCodes::Mode::TwoPlayers, code.level, random);
    // A random match carries its difficulty in level; the other modes pass on the separate
    // randomModeLevel.
    config->randomModeDifficulty = random ? code.level : code.randomModeLevel;
    // Set before the scene is requested, because Run recognises its match by this state.
    config->replayRandomState = code.randomState;
    const int scene = random ? frontend::kRandomScene : frontend::kMatchScene;
    // LoadScene is the fallback for when LeaveMatch returns false.
    if (!frontend::LeaveMatch(scene)) engine::SceneManager::LoadScene(scene);
    StartRoutine(Run());
}

// The move comes first so that the pointer is already at the point when it goes down. Release is
// separate because callers let a frame pass between the two.
void ReplayDirector::Press(engine::Vec2 screen) {
    engine::World& world = engine::World::current();
    world.QueueInput({engine::InputEvent::Type::PointerMove, screen, {}});
    world.QueueInput({engine::InputEvent::Type::PointerDown, screen, {}});
}

void ReplayDirector::Release(engine::Vec2 screen) {
    engine::World::current().QueueInput({engine::InputEvent::Type::PointerUp, screen, {}});
}

engine::Routine ReplayDirector::Run() {
    // The match scene of the replay, started from the code's random state.
    GameCore* core = nullptr;
    // Waits at most 600 frames. Comparing the random state keeps a match from before the load from
    // being taken for the replay's; core is reset on each miss, so null after the loop means none
    // was found.
    for (int frames = 0; frames < 600; ++frames) {
        core = ServiceLocator::TryGet<GameCore>();
        if (core && core->startRandomState == code.randomState && ShopFront::Active()) break;
        core = nullptr;
        co_await engine::NextFrame{};
    }
    engine::Ref<GameCore> match(core);
    // Only flags the failure and destroys the object; the caller must still co_return.
    auto fail = [this](const std::string& why) {
        engine::Log::Warning("回放: {0}", why);
        failed_ = true;
        engine::GameObject::Destroy(gameObject());
    };
    if (!core) {
        fail("the match scene did not open");
        co_return;
    }
    co_await engine::NextFrame{};
    for (const MatchCodes::Move& m : code.moves) {
        co_await engine::Seconds{kMoveGap};
        if (!match) co_return;
        if (HandoffCover* cover = Cover(); cover && cover->shown()) {
            {
                const engine::Vec2 at{engine::kScreenWidth / 2, engine::kScreenHeight / 2};
                Press(at);
                co_await engine::NextFrame{};
                Release(at);
                co_await engine::NextFrame{};
            }
            // Ends too when the cover no longer exists, as after a scene change.
            co_await engine::WaitUntil([] {
                HandoffCover* c = Cover();
                return !c || !c->shown();
            });
        }
        ShopFront shop = ShopFront::Active();
        if (!shop) co_return;
        // Read before the card is pressed, and used at the end of the move to pick the side's
        // marker.
        const Team team = shop.curTeam();
        co_await engine::WaitUntil([&shop] { return !shop || !shop.ifAnim(); });
        if (!shop.ifShow()) {
            if (engine::Button* open = shop.openButton()) {
                const engine::Vec2 at = ScreenCentre(open->gameObject());
                Press(at);
                co_await engine::NextFrame{};
                Release(at);
                co_await engine::NextFrame{};
            }
            co_await engine::WaitUntil([&shop] { return !shop || !shop.ifAnim(); });
        }
        Shop::ShopItem* card = nullptr;
        // Inactive cards are skipped; if several active ones match, the last is taken.
        for (Shop::ShopItem* c : shop.cards())
            if (c->gameObject()->activeInHierarchy() && c->type == m.horse) card = c;
        if (!card) {
            fail(MatchCodes::Describe(m) + ": the card is not on offer");
            co_return;
        }
        {
            // The point is copied before the frames pass, so the card itself is not touched again
            // after the press.
            const engine::Vec2 at = ScreenCentre(card->gameObject());
            Press(at);
            co_await engine::NextFrame{};
            Release(at);
            co_await engine::NextFrame{};
        }
        // For a refused buy the press on the card is the whole move; there is nothing to place.
        if (m.lane == MatchCodes::Move::kRefused) continue;
        co_await engine::Seconds{kPlaceGap};
        if (!match) co_return;
        co_await engine::WaitUntil([&shop] { return !shop || !shop.ifAnim(); });
        // An undone buy is replayed by pressing the open button instead of a lane.
        if (m.lane == MatchCodes::Move::kUndone) {
            if (engine::Button* open = shop.openButton()) {
                const engine::Vec2 at = ScreenCentre(open->gameObject());
                Press(at);
                co_await engine::NextFrame{};
                Release(at);
                co_await engine::NextFrame{};
            }
            continue;
        }
        auto point = MarkerPoint(match.get(), team, m.lane);
        if (!point) {
            fail(MatchCodes::Describe(m) + ": the lane has no marker");
            co_return;
        }
        {
            const engine::Vec2 at = *point;
            Press(at);
            co_await engine::NextFrame{};
            Release(at);
            co_await engine::NextFrame{};
        }
    }
    if (code.started) {
        co_await engine::Seconds{kMoveGap};
        // Also ends when the match is gone, so the core is fetched and tested again below.
        co_await engine::WaitUntil([&match] {
            GameCore* c = match.get();
            engine::Button* start = c ? c->startButton.get() : nullptr;
            return !c || (start && start->gameObject()->activeInHierarchy());
        });
        if (GameCore* c = match.get())
            if (engine::Button* start = c->startButton.get()) {
                const engine::Vec2 at = ScreenCentre(start->gameObject());
                Press(at);
                co_await engine::NextFrame{};
                Release(at);
                co_await engine::NextFrame{};
            }
    }
    // The tag stays until the end scene lets go of the match.
    co_await engine::WaitUntil([&match] { return !match; });
    engine::GameObject::Destroy(gameObject());
}

}  // namespace fivelanes
