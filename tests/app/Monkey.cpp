/*
 * Random gestures become pointer or key events queued in the headless runner, and Step then runs a
 * frame, brings the tally up to date and checks the rules. A broken rule makes Step store the
 * report in failure_ and return false, which the gesture helpers hand back to Play so that the run
 * ends there. Targets are worked out afresh from the live world for each pick, since a frame can
 * add, cover or remove them. Gesture choices and points are drawn from rng_, which is seeded from
 * the same number as the world.
 */
#include "tests/app/Monkey.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/BuildList.h"
#include "app/ShopFront.h"
#include "battle/GameCore.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDispatcher.h"
#include "services/ServiceLocator.h"
#include "shop/Repo/RepoManager.h"
#include "shop/ShopManager.h"

namespace monkey {
namespace {

using engine::InputEvent;
using engine::Vec2;

// Build indices in the list the constructor sets. The end scene is where a match counts as ended.
constexpr int kMenuScene = 0;
constexpr int kEndScene = 3;
// Both limits are inclusive: five horses or round 5 pass, six of either breaks a rule.
constexpr int kMaxHorses = 5;
constexpr int kLastRound = 5;
// Gestures kept for the report of a broken rule.
constexpr std::size_t kRecent = 24;

// The world takes the plain seed, while the monkey's own generator starts from a number derived
// from it.
engine::WorldConfig Config(std::uint64_t seed) {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    c.seed = seed;
    return c;
}

// Rounded to whole pixels, so the points in a report are approximate; the seed is what repeats a
// run.
std::string At(Vec2 p) {
    return fmt::format("({:.0f},{:.0f})", p.x, p.y);
}

// The length test must come first: for a name shorter than the tail the unsigned subtraction would
// wrap round and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A side's record breaks a rule: coins below zero or more horses than the lanes hold.
std::optional<std::string> RecordBroken(const char* where, Team team, const PlayerInfo* p) {
    // A side without a record has nothing to check, which is not a failure.
    if (!p) return std::nullopt;
    if (p->Coins() < 0)
        return fmt::format("{}: {} holds {} coins", where, ToText(team), p->Coins());
    if (p->ownHorses.size() > kMaxHorses)
        return fmt::format("{}: {} owns {} horses", where, ToText(team), p->ownHorses.size());
    return std::nullopt;
}

// A shop's panel at rest stands where the shop says it is (shown at 0, hidden at -height).
std::optional<std::string> RestBroken(const char* shop, const engine::RectTransform* panel,
                                      bool ifAnim, bool ifShow, float height) {
    // A sliding panel is rightly between its two places, so it is judged only once the animation
    // flag is down.
    if (!panel || ifAnim) return std::nullopt;
    // With a height of 300, a hidden panel must rest at -300: -299.995 passes the 0.01 tolerance
    // below, -299.5 does not.
    const float want = ifShow ? 0 : -height;
    const float y = panel->anchoredPosition().y;
    if (std::abs(y - want) > 0.01f)
        return fmt::format("{}'s panel rests at y={} while it is {} (y={})", shop, y,
                           ifShow ? "shown" : "hidden", want);
    return std::nullopt;
}

}  // namespace

// Counts add up, but the scene changes form a set, so a change seen by two seeds is kept once.
void Tally::Add(const Tally& o) {
    gestures += o.gestures;
    pointerEvents += o.pointerEvents;
    frames += o.frames;
    matchesEnded += o.matchesEnded;
    changes.insert(o.changes.begin(), o.changes.end());
}

// Seed 3, for example, gives the generator 3 * 7919 + 17 = 23774. The switch count is read after
// the menu is loaded, so that this load is not taken for a change made by play.
Monkey::Monkey(std::uint64_t seed) : seed_(seed), runner_(Config(seed)), rng_(seed * 7919 + 17) {
    runner_.world().SetBuildList(fivelanes::BuildList());
    runner_.world().LoadSceneNow(kMenuScene);
    scene_ = kMenuScene;
    switches_ = runner_.world().sceneSwitches();
}

// One frame is run and checked before the first gesture, so a world already broken at rest fails
// with no gesture to blame. Even Play(0) runs that frame.
bool Monkey::Play(long gestures) {
    if (!Step()) return false;
    for (long i = 0; i < gestures; ++i) {
        // Counted before it is played, so a failure names the gesture under way, starting from 1.
        ++tally_.gestures;
        if (!Gesture()) return false;
        // The headless backend records every sound played; a long run need not keep them.
        runner_.backend().playedSounds.clear();
    }
    return true;
}

// ---------------------------------------------------------------- the rules

std::optional<std::string> Monkey::Broken() {
    // Rules are tried in order and the first broken one is returned. Log lines already read are
    // skipped through logSeen_, but an error line returns before the increment, so calling again
    // reports the same line.
    engine::World& w = runner_.world();
    const auto& entries = runner_.log().entries;
    for (; logSeen_ < entries.size(); ++logSeen_)
        if (entries[logSeen_].level == engine::LogLevel::Error)
            return "error line: " + entries[logSeen_].text;

    engine::Scene* scene = w.activeScene();
    if (!scene) return "no active scene";
    const int index = scene->buildIndex();
    // Checked before the services, so a scene from outside the build list is reported by its
    // index.
    if (index < 0 || index >= static_cast<int>(w.buildList().size()))
        return fmt::format("the active scene has build index {}", index);

    using Services::ServiceLocator;
    if (fivelanes::ShopFront shop = fivelanes::ShopFront::Active())
        for (Team t : {Team::A, Team::B})
            if (auto why = RecordBroken("shop", t, shop.record(t))) return why;
    // Services are looked up with TryGet because a scene may have none of them; the rules of an
    // absent one are skipped.
    if (auto* core = ServiceLocator::TryGet<GameCore>()) {
        for (const auto& [team, p] : core->playerDic)
            if (auto why = RecordBroken("core", team, p.get())) return why;
        if (RoadManager* roads = core->roadManager.get())
            for (Team t : {Team::A, Team::B}) {
                // Counted from the lanes themselves, apart from the ownHorses check above, so a
                // disagreement between record and board cannot hide a horse too many.
                int onLanes = 0;
                for (auto& road : roads->GetRoads())
                    if (road && road->GetHorse(t)) ++onLanes;
                if (onLanes > kMaxHorses)
                    return fmt::format("{} has {} horses on the lanes", ToText(t), onLanes);
            }
    }
    if (auto* shop = ServiceLocator::TryGet<Shop::ShopManager>()) {
        if (shop->CurRound() > kLastRound)
            return fmt::format("the shop is in round {}", shop->CurRound());
        if (auto why = RestBroken("the shop", shop->PanelRect.get(), shop->ifAnim, shop->ifShow,
                                  shop->height))
            return why;
    }
    if (auto* repo = ServiceLocator::TryGet<Shop::Repo::RepoManager>()) {
        if (repo->CurRound() > kLastRound)
            return fmt::format("the repository is in round {}", repo->CurRound());
        if (auto why = RestBroken("the repository", repo->panelRect.get(), repo->ifAnim,
                                  repo->ifShow, repo->height))
            return why;
    }
    // Comes last because it replaces the remembered positions. The comparison is therefore with
    // the previous call that got this far, and a second call within one frame sees no movement.
    return PanelsBroken();
}

// At most one panel moves from one frame to the next.
std::optional<std::string> Monkey::PanelsBroken() {
    engine::World& w = runner_.world();
    std::vector<Panel> now;
    // The kept scene is searched as well, so a panel moving there counts together with one in the
    // active scene.
    for (engine::Scene* s : {w.activeScene(), w.keptScene()}) {
        if (!s) continue;
        for (const auto& obj : s->objects()) {
            if (obj->destroyed() || !obj->activeInHierarchy() || !EndsWith(obj->name(), "Panel"))
                continue;
            if (auto* rect = obj->GetComponent<engine::RectTransform>())
                now.push_back({engine::Ref<engine::RectTransform>(rect), rect->anchoredPosition()});
        }
    }
    std::vector<std::string> moving;
    // Panels are matched by their transform, not their name. One that has just appeared has no
    // earlier position and does not count as moving, while the slightest change in either
    // coordinate does.
    for (const Panel& p : now)
        for (const Panel& before : panels_)
            if (before.rect.get() == p.rect.get() &&
                (before.at.x != p.at.x || before.at.y != p.at.y))
                moving.push_back(p.rect->gameObject()->name());
    // Stored before the verdict, so the next call compares with these positions whatever is
    // returned here.
    panels_ = std::move(now);
    if (moving.size() > 1) {
        std::string names;
        for (const std::string& n : moving) names += " " + n;
        return "more than one panel moves at once:" + names;
    }
    return std::nullopt;
}

bool Monkey::Step() {
    try {
        runner_.Frame();
    } catch (const std::exception& e) {
        // A frame that threw is not added to the tally, and the rules are not tried on the world
        // it left half done.
        return Fail(std::string("the frame threw: ") + e.what());
    }
    ++tally_.frames;
    engine::World& w = runner_.world();
    // The number of switches is compared rather than the scene index, so reloading the same scene
    // is noticed too and recorded as, say, (1, 1).
    if (w.sceneSwitches() != switches_) {
        switches_ = w.sceneSwitches();
        panels_.clear();  // a new scene's objects may sit where the old ones were
        // -1 stands for no active scene, which Broken then reports.
        const int index = w.activeScene() ? w.activeScene()->buildIndex() : -1;
        tally_.changes.insert({scene_, index});
        scene_ = index;
        endSeen_ = false;
    }
    // Counted once per visit: 200 frames on the end scene add one match, and the flag is cleared
    // at the next switch.
    if (scene_ == kEndScene && !endSeen_) {
        endSeen_ = true;
        ++tally_.matchesEnded;
    }
    // Done after the scene and tally are updated, so the report names the frame and scene in which
    // the rule broke.
    if (auto why = Broken()) return Fail(*why);
    return true;
}

// Returns false so that Step can pass the result straight on. The gestures are listed oldest
// first.
bool Monkey::Fail(const std::string& why) {
    std::string recent;
    for (const std::string& r : recent_) recent += "\n  " + r;
    failure_ = fmt::format("seed {}, gesture {}, frame {}, scene {}: {}\nlast gestures:{}", seed_,
                           tally_.gestures, tally_.frames, scene_, why, recent);
    return false;
}

// Gestures call this before they queue anything, so the one that broke a rule is the last in the
// report.
void Monkey::Note(std::string what) {
    recent_.push_back(std::move(what));
    if (recent_.size() > kRecent) recent_.pop_front();
}

// ---------------------------------------------------------------- where to touch

std::vector<Target> Monkey::Targets() {
    std::vector<Target> out;
    engine::World& w = runner_.world();
    auto onScreen = [](Vec2 p) {
        return p.x >= 0 && p.y >= 0 && p.x <= engine::kScreenWidth && p.y <= engine::kScreenHeight;
    };
    // A widget counts where a touch at its centre reaches it: on the screen and not covered.
    auto reaches = [&](Vec2 p, const engine::GameObject* obj) {
        // The topmost graphic may be a child, such as a label on a button, so its parents are
        // climbed until the object is found. Something else lying on top leads elsewhere and the
        // widget is left out.
        engine::Graphic* hit = w.ui().Raycast(w, p);
        for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == obj) return true;
        return false;
    };
    std::set<const engine::GameObject*> seen;
    for (engine::Behaviour* b : w.behaviours()) {
        if (!b->isActiveAndEnabled()) continue;
        if (!dynamic_cast<engine::IPointerClickHandler*>(b) &&
            !dynamic_cast<engine::IPointerDownHandler*>(b))
            continue;
        auto* rect = b->GetComponent<engine::RectTransform>();
        // An object with several handlers is listed once; otherwise it would be picked more often
        // than its weight says.
        if (!rect || !seen.insert(b->gameObject()).second) continue;
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        // Corners 0 and 2 are opposite: (100,200) and (300,260) give the centre (200,230) and the
        // half size (100,30).
        const Vec2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        if (!onScreen(centre) || !reaches(centre, b->gameObject())) continue;
        out.push_back({centre,
                       {std::abs(c[2].x - c[0].x) / 2, std::abs(c[2].y - c[0].y) / 2},
                       b->gameObject()->name(),
                       1.0});
    }
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera, world positions cannot be turned into pixels, so colliders are left out.
    if (!camera) return out;
    // Lane markers and the end scene's button take touches through the physics query, under
    // whatever interface graphic does not cover them.
    for (engine::Behaviour* b : w.colliders()) {
        auto* box = dynamic_cast<engine::BoxCollider2D*>(b);
        if (!box || !box->isActiveAndEnabled()) continue;
        engine::Rect r = box->WorldBounds();
        engine::Vec3 lo = camera->WorldToScreenPoint({r.x, r.y, 0});
        engine::Vec3 hi = camera->WorldToScreenPoint({r.xMax(), r.yMax(), 0});
        const Vec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
        // Any graphic at the centre, whatever it belongs to, rules the collider out.
        if (!onScreen(centre) || w.ui().Raycast(w, centre)) continue;
        out.push_back({centre,
                       {std::abs(hi.x - lo.x) / 2, std::abs(hi.y - lo.y) / 2},
                       box->gameObject()->name(),
                       0.5});
    }
    // Leaving a match through the pause overlay, or the game through the menu, is one choice
    // among many: most matches should be played to their end.
    for (Target& t : out)
        if (t.name == "PauseButton" || t.name == "QuitButton")
            t.weight = 0.05;
        else if (t.name == "MenuButton" || t.name == "RestartButton")
            t.weight = 0.25;
        else if (t.name == "ResumeButton")
            t.weight = 3;
    return out;
}

std::optional<Target> Monkey::PickTarget() {
    std::vector<Target> targets = Targets();
    // Needed before the draw: a distribution without weights still yields 0, which would index an
    // empty list.
    if (targets.empty()) return std::nullopt;
    std::vector<double> weights;
    for (const Target& t : targets) weights.push_back(t.weight);
    // Weights count against their sum: beside two cards of weight 1, a pause button of 0.05 is
    // picked 0.05 / 2.05 of the time, about 2.4%.
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return targets[pick(rng_)];
}

Vec2 Monkey::PointOn(const Target& t) {
    // Stays off the rim: a centre at 200 with a half width of 100 gives x between 120 and 280.
    std::uniform_real_distribution<float> u(-0.8f, 0.8f);
    return {t.centre.x + u(rng_) * t.half.x, t.centre.y + u(rng_) * t.half.y};
}

Vec2 Monkey::Somewhere() {
    std::uniform_real_distribution<float> x(0, engine::kScreenWidth), y(0, engine::kScreenHeight);
    // Braces evaluate left to right, so x is drawn before y and the same seed gives the same
    // point.
    return {x(rng_), y(rng_)};
}

// Beyond an edge of the logical screen: near it, far from it, or at a huge coordinate.
Vec2 Monkey::Outside() {
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_real_distribution<float> near(1, 300);
    // Supplies the coordinate that stays within the screen in the first four cases.
    Vec2 p = Somewhere();
    switch (kind(rng_)) {
        case 0:
            return {-near(rng_), p.y};
        case 1:
            return {engine::kScreenWidth + near(rng_), p.y};
        case 2:
            return {p.x, -near(rng_)};
        case 3:
            return {p.x, engine::kScreenHeight + near(rng_)};
        case 4:
            return {-1e7f, 1e7f};
        default:
            // Beyond the range of a 32-bit int, unlike the case above, so code that turns
            // coordinates into integers is tried too.
            return {3e9f, -3e9f};
    }
}

// ---------------------------------------------------------------- gestures

void Monkey::Queue(int type, Vec2 p) {
    // Only queued here: the event waits for the frame that the next Step runs, so several calls
    // before one Step share a frame.
    runner_.backend().Queue({static_cast<InputEvent::Type>(type), p, {}});
    ++tally_.pointerEvents;
}

// Press and release fall in separate frames, with the rules checked between them. The move comes
// first so that the pointer is already at the point when it goes down.
bool Monkey::Tap(Vec2 p) {
    Note("tap " + At(p));
    Queue(static_cast<int>(InputEvent::Type::PointerMove), p);
    Queue(static_cast<int>(InputEvent::Type::PointerDown), p);
    if (!Step()) return false;
    Queue(static_cast<int>(InputEvent::Type::PointerUp), p);
    return Step();
}

bool Monkey::LongPress(Vec2 p) {
    std::uniform_int_distribution<int> extra(0, 20);
    // Rounded up so the press lasts at least the threshold: 0.5 s at 0.04 s a frame is 12.5, so 13
    // frames, and the extra makes it 13 to 33.
    const int frames =
        static_cast<int>(std::ceil(engine::kLongPressSeconds / runner_.frameTime())) + extra(rng_);
    Note(fmt::format("long press {} for {} frames", At(p), frames));
    Queue(static_cast<int>(InputEvent::Type::PointerMove), p);
    Queue(static_cast<int>(InputEvent::Type::PointerDown), p);
    for (int i = 0; i < frames; ++i)
        if (!Step()) return false;
    Queue(static_cast<int>(InputEvent::Type::PointerUp), p);
    return Step();
}

bool Monkey::Drag(Vec2 from, Vec2 to) {
    std::uniform_int_distribution<int> steps(1, 12);
    const int n = steps(rng_);
    Note(fmt::format("drag {} to {} in {} frames", At(from), At(to), n));
    Queue(static_cast<int>(InputEvent::Type::PointerMove), from);
    Queue(static_cast<int>(InputEvent::Type::PointerDown), from);
    if (!Step()) return false;
    for (int i = 1; i <= n; ++i) {
        // Runs from 1/n to 1, so the last move reaches the end: from x 100 to 400 in three steps
        // gives 200, 300, 400. With n = 1 the pointer jumps there at once.
        const float f = static_cast<float>(i) / static_cast<float>(n);
        Queue(static_cast<int>(InputEvent::Type::PointerMove),
              {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        if (!Step()) return false;
    }
    Queue(static_cast<int>(InputEvent::Type::PointerUp), to);
    return Step();
}

// Two presses before either is released, as a second finger (or a mouse next to a finger)
// gives them: in one frame, or one frame apart, released in either order.
bool Monkey::TwoFingers(Vec2 a, Vec2 b) {
    std::bernoulli_distribution coin(0.5);
    // sameFrame governs the releases as well as the presses: the gesture takes two frames when it
    // is true and four when it is not.
    const bool sameFrame = coin(rng_), firstUpFirst = coin(rng_);
    Note(fmt::format("two fingers {} and {}{}{}", At(a), At(b), sameFrame ? ", same frame" : "",
                     firstUpFirst ? ", first lifted first" : ""));
    Queue(static_cast<int>(InputEvent::Type::PointerMove), a);
    Queue(static_cast<int>(InputEvent::Type::PointerDown), a);
    if (!sameFrame && !Step()) return false;
    Queue(static_cast<int>(InputEvent::Type::PointerMove), b);
    Queue(static_cast<int>(InputEvent::Type::PointerDown), b);
    if (!Step()) return false;
    const Vec2 first = firstUpFirst ? a : b, second = firstUpFirst ? b : a;
    // Queue is given no finger, only a position, so the pointer is moved back to the finger being
    // lifted before its release.
    Queue(static_cast<int>(InputEvent::Type::PointerMove), first);
    Queue(static_cast<int>(InputEvent::Type::PointerUp), first);
    if (!sameFrame && !Step()) return false;
    Queue(static_cast<int>(InputEvent::Type::PointerMove), second);
    Queue(static_cast<int>(InputEvent::Type::PointerUp), second);
    return Step();
}

// No input is queued, but the frames still run and are checked, so fights and animations move on.
bool Monkey::Idle(int frames) {
    Note(fmt::format("wait {} frames", frames));
    for (int i = 0; i < frames; ++i)
        if (!Step()) return false;
    return true;
}

// The phone's back key (Escape on a keyboard) opens and closes the pause overlay.
bool Monkey::Key(const char* key) {
    Note(std::string("key ") + key);
    // Held for one frame and released in the next, so the game gets a frame with the key down.
    runner_.PressKey(key);
    if (!Step()) return false;
    runner_.ReleaseKey(key);
    return Step();
}

bool Monkey::Gesture() {
    auto* core = Services::ServiceLocator::TryGet<GameCore>();
    // The end scene is excluded in case a core still reports a fight there; its button should get
    // the usual share of touches.
    const bool fighting = core && core->currentState == GameState::Fighting && scene_ != kEndScene;
    std::uniform_real_distribution<double> u(0, 1);
    // While the lanes fight, mostly watch: the fight must be able to end.
    if (u(rng_) < (fighting ? 0.7 : 0.08)) {
        // In a fight 70% of gestures are waits of up to 90 frames, otherwise 8% are waits of up to
        // 30.
        std::uniform_int_distribution<int> frames(1, fighting ? 90 : 30);
        return Idle(frames(rng_));
    }
    // Gives a target 80% of the time, a random point 13% and a point outside 7%. When there is no
    // target, the same r is below 0.93 too, so the choice falls to a random point.
    auto where = [&]() -> Vec2 {
        const double r = u(rng_);
        if (r < 0.8)
            if (std::optional<Target> t = PickTarget()) return PointOn(*t);
        return r < 0.93 ? Somewhere() : Outside();
    };
    // A fresh draw, splitting what is not waiting into 62% taps, 10% long presses, 14% drags, 13%
    // two fingers and 1% the back key. During a fight taps are thus 0.3 * 0.62, about 19% of all
    // gestures.
    const double kind = u(rng_);
    if (kind < 0.62) return Tap(where());
    if (kind < 0.72) return LongPress(where());
    if (kind < 0.86) return Drag(where(), where());
    if (kind < 0.99) return TwoFingers(where(), where());
    return Key("Escape");
}

}  // namespace monkey
