#include "frontend/BoardMarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/Skill.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Widgets.h"
#include "services/ServiceLocator.h"

namespace {

// A mark icon is 0.46 units (about 17 points on a phone); the slots are at the horse's head, above
// and below it, then just ahead of its nose, clear of the number badges at its tail.
constexpr float kMarkSize = 0.46f;
constexpr std::array<engine::Vec2, 4> kMarkSlots = {
    engine::Vec2{0.24f, 0.42f}, {0.24f, -0.42f}, {-0.22f, 0.42f}, {-0.22f, -0.42f}};
constexpr float kLockSize = 0.64f;
constexpr float kFlashSize = 1.2f;
// A dead horse is gone by the time it has risen this far from its lane's middle line (half a
// lane is 0.68 units).
constexpr float kFadeRise = 0.6f;
constexpr float kPopRise = 0.8f;
constexpr float kPlatePulse = 0.25f;
constexpr float kCanvasScale = 0.01f;
constexpr float kPopFont = 48;
// Two horses meet when their badge columns come closer than this (a badge is 0.54 units wide);
// they part again beyond the second distance, so that the badges do not flicker in between.
constexpr float kMeetDistance = 0.7f;
constexpr float kPartDistance = 0.8f;
// The meeting rows: each team's two badges side by side, A's centred this far above the lane's
// middle line and B's as far below, damage on the tail's side.
constexpr float kRowY = 0.38f;
constexpr float kRowHalf = 0.3f;
// A floating "+N" / "-N" is smaller than the other floating texts and stays beside its badge:
// it starts clear of it on the tail's side, or on the nose's side where the tail's would leave
// the screen (a horse at its lane's start), and rises only a little.
constexpr engine::Vec2 kPopSize{130, 68};
constexpr engine::Vec2 kNumberPopSize{84, 52};
constexpr float kNumberPopFont = 40;
constexpr float kNumberRise = 0.3f;
// Clear of the badge at the height of its pulse (0.27 units round, grown by up to 45%).
constexpr float kNumberPopGap = 0.27f * 1.45f + kNumberPopSize.x * kCanvasScale / 2 + 0.04f;
constexpr float kScreenHalfWidth = engine::kScreenWidth / 2 * kCanvasScale;
constexpr int kMarkOrder = 13;
constexpr int kLockOrder = 14;
constexpr int kFlashOrder = 20;
constexpr int kPopOrder = 30;

std::shared_ptr<engine::Sprite> Picture(const char* name, float worldSize) {
    auto tex = engine::Resources::LoadTexture(name);
    float w = tex && tex->width > 0 ? static_cast<float>(tex->width) : 64;
    float h = tex && tex->height > 0 ? static_cast<float>(tex->height) : 64;
    return engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, std::max(w, h) / worldSize);
}

engine::SpriteRenderer* Child(engine::GameObject* obj, const char* path) {
    engine::Transform* t = obj->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The child's sprite, looked up again only once the one kept has gone.
engine::SpriteRenderer* Kept(engine::Ref<engine::SpriteRenderer>& slot, engine::GameObject* obj,
                             const char* path) {
    engine::SpriteRenderer* sr = slot.get();
    if (!sr || sr->destroyed()) {
        sr = Child(obj, path);
        slot = sr;
    }
    return sr;
}

template <typename T>
void Collect(engine::GameObject* obj, std::vector<engine::Ref<T>>& out) {
    std::vector<T*> found;
    obj->GetComponentsInChildren(found, true);
    out.assign(found.begin(), found.end());
}

float Pulse(float remaining) {
    // Up and back down once over kPulseSeconds.
    if (remaining <= 0) return 1;
    float p = 1 - remaining / BoardMarks::kPulseSeconds;
    return 1 + 0.45f * std::sin(std::numbers::pi_v<float> * p);
}

void ScaleBadge(engine::Text* label, engine::SpriteRenderer* badge, float s) {
    if (label) label->transform()->SetLocalScale({s, s, 1});
    if (badge) badge->transform()->SetLocalScale({s, s, 1});
}

engine::Rgba NumberColour(int value, int base) {
    if (value > base) return BoardMarks::kRaised;
    if (value < base) return BoardMarks::kLowered;
    return {1, 1, 1, 1};
}

void SetRgb(engine::Text* label, engine::Rgba c) {
    if (!label) return;
    label->color = {c.r, c.g, c.b, label->color.a};
}

float Smooth(float x) {
    return x * x * (3 - 2 * x);
}

// Moves a badge and its label from the shift applied last frame to `shift`.
void ShiftBadge(engine::SpriteRenderer* badge, engine::Text* label, engine::Vec2 from,
                engine::Vec2 to) {
    if (badge) {
        engine::Transform* t = badge->transform();
        engine::Vec3 p = t->localPosition();
        t->SetLocalPosition({p.x - from.x + to.x, p.y - from.y + to.y, p.z});
    }
    if (label)
        if (auto* rt = engine::RectTransform::Of(*label->gameObject()))
            rt->MoveAnchoredPosition(
                {(to.x - from.x) / kCanvasScale, (to.y - from.y) / kCanvasScale});
}

std::string Signed(int n) {
    return (n > 0 ? "+" : "") + std::to_string(n);
}

}  // namespace

const char* MarkPicture(EMark mark) {
    switch (mark) {
        case EMark::Frozen:
            return "MarkFrozen";
        case EMark::Silenced:
            return "MarkSilenced";
        case EMark::Buffed:
            return "MarkBuffed";
        case EMark::Rushing:
            return "MarkRushing";
    }
    return "";
}

bool HasMark(const Horse& horse, EMark mark) {
    switch (mark) {
        case EMark::Frozen:
            return horse.HasStatus(EStatus::Freeze);
        case EMark::Silenced: {
            const Skill* s = horse.skill.get();
            return s && s->silented;
        }
        case EMark::Buffed:
            return std::any_of(horse.statuses.begin(), horse.statuses.end(),
                               [](const auto& s) { return s->damageBuffer > 0; });
        case EMark::Rushing:
            return horse.HasStatus(EStatus::Rush) ||
                   std::any_of(horse.statuses.begin(), horse.statuses.end(),
                               [](const auto& s) { return s->speedBuffer > 0; });
    }
    return false;
}

engine::GameObject* BoardMarks::LockOf(const Road& road) const {
    for (const Lock& l : locks_)
        if (l.road.get() == &road)
            if (engine::GameObject* obj = l.obj.get(); obj && obj->activeSelf()) return obj;
    return nullptr;
}

void BoardMarks::LateUpdate() {
    if (!roadManager_) roadManager_ = Services::ServiceLocator::Get<RoadManager>();
    if (!core_) core_ = Services::ServiceLocator::Get<GameCore>();
    const float dt = engine::Time::deltaTime();
    if (RoadManager* manager = roadManager_.get()) {
        for (auto& ref : manager->GetRoads()) {
            Road* road = ref.get();
            if (!road) continue;
            for (Team team : {Team::A, Team::B})
                if (Horse* h = road->GetHorse(team)) Track(h);
            UpdateMeeting(*road);
            for (Team team : {Team::A, Team::B})
                if (Horse* h = road->GetHorse(team)) UpdateHorse(Track(h), dt);
            UpdateLock(*road);
        }
    }
    UpdateScores();
    StepEffects(dt);
}

BoardMarks::Tracked& BoardMarks::Track(Horse* horse) {
    for (Tracked& t : horses_)
        if (t.horse.get() == horse) return t;
    Tracked t;
    t.horse = horse;
    t.damage = horse->damage;
    t.speed = horse->speed;
    engine::GameObject* marks = engine::GameObject::Create("Marks", horse->transform());
    for (std::size_t i = 0; i < kAllMarks.size(); ++i) {
        const char* name = MarkPicture(kAllMarks[i]);
        engine::GameObject* icon = engine::GameObject::Create(name, marks->transform());
        auto* sr = icon->AddComponent<engine::SpriteRenderer>();
        sr->sprite = Picture(name, kMarkSize);
        sr->sortingOrder = kMarkOrder;
        icon->SetActive(false);
        t.icons[i] = icon->transform();
    }
    t.marks = marks;
    horses_.push_back(std::move(t));
    return horses_.back();
}

void BoardMarks::UpdateHorse(Tracked& t, float dt) {
    Horse* horse = t.horse.get();
    if (!horse) return;
    engine::GameObject* obj = horse->gameObject();
    engine::SpriteRenderer* damageBadge = Kept(t.damageBadge, obj, "Sprite/Damage");
    engine::SpriteRenderer* speedBadge = Kept(t.speedBadge, obj, "Sprite/Speed");
    engine::Text* damageLabel = horse->damageText.get();
    engine::Text* speedLabel = horse->speedText.get();

    // A changed number pulses and floats its change; a number away from its base value takes
    // another colour.
    if (horse->damage != t.damage) t.damagePulse = kPulseSeconds;
    if (horse->speed != t.speed) t.speedPulse = kPulseSeconds;
    t.damageDue += horse->damage - t.damage;
    t.speedDue += horse->speed - t.speed;
    t.damage = horse->damage;
    t.speed = horse->speed;
    t.damagePulse = std::max(0.0f, t.damagePulse - dt);
    t.speedPulse = std::max(0.0f, t.speedPulse - dt);
    ScaleBadge(damageLabel, damageBadge, Pulse(t.damagePulse));
    ScaleBadge(speedLabel, speedBadge, Pulse(t.speedPulse));
    SetRgb(damageLabel, NumberColour(horse->damage, horse->oriDamage));
    SetRgb(speedLabel, NumberColour(horse->speed, horse->oriSpeed));

    const bool dead = horse->HasStatus(EStatus::Die);
    MoveBadges(t, dt);
    FloatNumbers(t, dt);
    Road* road = horse->locateRoad.get();
    const float laneY = road ? road->transform()->position().y : horse->transform()->position().y;
    if (dead && !t.dead) {
        engine::Vec3 at = horse->transform()->position();
        Flash({at.x, laneY, 0});
        FloatingText("击杀", {at.x, laneY + 0.25f, 0}, {1, 1, 1, 1}, Effect::Kind::KillText);
    }
    t.dead = dead;

    // The team base comes and goes with the horse when it lies face down.
    if (engine::SpriteRenderer* base = Kept(t.base, obj, "Base"); base && !dead)
        base->color.a = horse->IconAlpha();

    // Status icons, packed into the slots from the head backwards; none on a face-down horse
    // (they would give it away) or a dead one.
    if (t.marks.get()) {
        const bool shown = !dead && horse->IconAlpha() >= 1;
        const float back = horse->horseTeam == Team::B ? 1.0f : -1.0f;
        std::size_t slot = 0;
        for (std::size_t i = 0; i < kAllMarks.size(); ++i) {
            engine::Transform* icon = t.icons[i].get();
            if (!icon) continue;
            bool on = shown && HasMark(*horse, kAllMarks[i]);
            icon->gameObject()->SetActive(on);
            if (on) {
                engine::Vec2 p = kMarkSlots[slot++];
                icon->SetLocalPosition({back * p.x, p.y, 0});
            }
        }
    }

    // A dead horse fades out before its fly-away leaves the band of its own lane, so it never
    // crosses other lanes or the interface.
    if (dead) {
        float rise = std::abs(horse->transform()->position().y - laneY);
        float alpha = std::clamp(1 - rise / kFadeRise, 0.0f, 1.0f);
        // The set of components under the horse changes only with its scene's layout stamp.
        const engine::Scene* scene = obj->scene();
        const std::uint64_t stamp = scene ? scene->layoutStamp() : 0;
        if (!scene || t.collectedIn != scene || t.collectedAt != stamp) {
            Collect(obj, t.sprites);
            Collect(obj, t.labels);
            t.collectedIn = scene;
            t.collectedAt = stamp;
        }
        for (auto& ref : t.sprites)
            if (auto* sr = ref.get(); sr && !sr->destroyed()) sr->color.a = alpha;
        for (auto& ref : t.labels)
            if (auto* label = ref.get(); label && !label->destroyed()) label->color.a = alpha;
    }
}

float BoardMarks::MeetOf(const Horse& horse) const {
    for (const Tracked& t : horses_)
        if (t.horse.get() == &horse) return t.meet;
    return 0;
}

void BoardMarks::UpdateMeeting(Road& road) {
    Horse* a = road.GetHorse(Team::A);
    Horse* b = road.GetHorse(Team::B);
    // Both are tracked already (LateUpdate tracks a lane's horses first), so these lookups never
    // grow the list under the pointers.
    Tracked* ta = a ? &Track(a) : nullptr;
    Tracked* tb = b ? &Track(b) : nullptr;
    bool meet = false;
    if (ta && tb && !a->HasStatus(EStatus::Die) && !b->HasStatus(EStatus::Die)) {
        // Each team's badge column in the world, without this frame's meeting shift.
        auto column = [](Horse* h, Tracked& t) {
            engine::SpriteRenderer* badge = Kept(t.damageBadge, h->gameObject(), "Sprite/Damage");
            if (!badge) return h->transform()->position().x;
            const float scale = h->transform()->lossyScale().x;
            return badge->transform()->position().x - t.damageShift.x * scale;
        };
        const float apart = std::abs(column(a, *ta) - column(b, *tb));
        meet = apart < (ta->meetWanted ? kPartDistance : kMeetDistance);
    }
    if (ta) ta->meetWanted = meet;
    if (tb) tb->meetWanted = meet;
}

void BoardMarks::MoveBadges(Tracked& t, float dt) {
    Horse* horse = t.horse.get();
    engine::GameObject* obj = horse->gameObject();
    const float step = dt / kMeetSeconds;
    t.meet = std::clamp(t.meet + (t.meetWanted ? step : -step), 0.0f, 1.0f);
    engine::SpriteRenderer* damageBadge = Kept(t.damageBadge, obj, "Sprite/Damage");
    engine::SpriteRenderer* speedBadge = Kept(t.speedBadge, obj, "Sprite/Speed");
    if (!damageBadge || !speedBadge) return;
    // Where the badges stand in their column: their position less last frame's shift.
    const float damageY = damageBadge->transform()->localPosition().y - t.damageShift.y;
    const float speedY = speedBadge->transform()->localPosition().y - t.speedShift.y;
    const float back = horse->horseTeam == Team::B ? 1.0f : -1.0f;
    const float rowY = horse->horseTeam == Team::B ? -kRowY : kRowY;
    const float f = Smooth(t.meet);
    const engine::Vec2 damageShift{back * kRowHalf * f, (rowY - damageY) * f};
    const engine::Vec2 speedShift{-back * kRowHalf * f, (rowY - speedY) * f};
    ShiftBadge(damageBadge, horse->damageText.get(), t.damageShift, damageShift);
    ShiftBadge(speedBadge, horse->speedText.get(), t.speedShift, speedShift);
    t.damageShift = damageShift;
    t.speedShift = speedShift;
}

void BoardMarks::FloatNumbers(Tracked& t, float dt) {
    Horse* horse = t.horse.get();
    t.damageWait = std::max(0.0f, t.damageWait - dt);
    t.speedWait = std::max(0.0f, t.speedWait - dt);
    // Nothing floats from a face-down horse (it would give its numbers away) or a dead one.
    if (horse->HasStatus(EStatus::Die) || horse->IconAlpha() < 1) {
        t.damageDue = t.speedDue = 0;
        return;
    }
    const float back = horse->horseTeam == Team::B ? 1.0f : -1.0f;
    auto pop = [&](int& due, float& wait, const char* badge) {
        if (due == 0 || wait > 0) return;
        engine::SpriteRenderer* sr = Child(horse->gameObject(), badge);
        engine::Vec3 at = sr ? sr->transform()->position() : horse->transform()->position();
        float x = at.x + back * kNumberPopGap;
        if (std::abs(x) > kScreenHalfWidth - kNumberPopSize.x * kCanvasScale / 2)
            x = at.x - back * kNumberPopGap;
        FloatingText(Signed(due), {x, at.y, 0}, due > 0 ? kRaised : kLowered,
                     Effect::Kind::NumberText);
        // It runs along with its horse, staying beside the badge.
        effects_.back().target = horse->transform();
        effects_.back().targetStart = horse->transform()->position();
        due = 0;
        wait = kPulseSeconds;
    };
    pop(t.damageDue, t.damageWait, "Sprite/Damage");
    pop(t.speedDue, t.speedWait, "Sprite/Speed");
}

void BoardMarks::UpdateLock(Road& road) {
    Lock* lock = nullptr;
    for (Lock& l : locks_)
        if (l.road.get() == &road) lock = &l;
    Horse* a = road.GetHorse(Team::A);
    Horse* b = road.GetHorse(Team::B);
    const bool tied = road.stalemated && a && b;
    if (!lock) {
        if (!tied) return;
        engine::GameObject* obj = engine::GameObject::Create("TieLock", transform());
        auto* sr = obj->AddComponent<engine::SpriteRenderer>();
        sr->sprite = Picture("MarkLock", kLockSize);
        sr->sortingOrder = kLockOrder;
        locks_.push_back({&road, obj});
        lock = &locks_.back();
    }
    engine::GameObject* obj = lock->obj.get();
    if (!obj) return;
    obj->SetActive(tied);
    if (!tied) return;
    // Between the two noses: each horse's origin is its front.
    float x = (a->transform()->position().x + b->transform()->position().x) / 2;
    obj->transform()->SetPosition({x, road.transform()->position().y, 0});
}

void BoardMarks::UpdateScores() {
    GameCore* core = core_.get();
    if (!core) return;
    std::array<int, 2> now{};
    try {
        now = {core->GetScore(Team::A), core->GetScore(Team::B)};
    } catch (const std::out_of_range&) {
        return;  // the players are not made yet
    }
    if (!scoresKnown_) {
        scores_ = now;
        scoresKnown_ = true;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const int gained = now[static_cast<std::size_t>(i)] - scores_[static_cast<std::size_t>(i)];
        if (gained <= 0) continue;
        const Team team = i == 0 ? Team::A : Team::B;
        // From the far end where the team's horse has just arrived (the newest arrival of that
        // team still standing there).
        engine::Vec3 at{team == Team::A ? 8.2f : -8.2f, 0, 0};
        if (RoadManager* manager = roadManager_.get())
            for (auto& ref : manager->GetRoads())
                if (Road* road = ref.get())
                    if (Horse* h = road->GetHorse(team); h && h->HasStatus(EStatus::End))
                        at = {std::clamp(h->transform()->position().x, -8.6f, 8.6f),
                              road->transform()->position().y, 0};
        FloatingText("+" + std::to_string(gained), at, kRaised, Effect::Kind::ScoreText);
        engine::Transform* plate = (team == Team::A ? scorePlateA : scorePlateB).get();
        if (plate) effects_.push_back({Effect::Kind::PlatePulse, nullptr, plate, 0, 0.5f, {}, {}});
    }
    scores_ = now;
}

engine::GameObject* BoardMarks::FloatingText(const std::string& text, engine::Vec3 at,
                                             engine::Rgba colour, Effect::Kind kind) {
    engine::GameObject* obj = engine::GameObject::Create("Pop", transform());
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = kPopOrder;
    auto* rt = obj->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    const bool number = kind == Effect::Kind::NumberText;
    rt->SetSizeDelta(number ? kNumberPopSize : kPopSize);
    obj->transform()->SetLocalScale({kCanvasScale, kCanvasScale, 1});
    obj->transform()->SetPosition(at);
    widgets::Picture(widgets::Fill("Plate", obj->transform()), "", {0.13f, 0.11f, 0.18f, 0.9f})
        ->SetRaycastTarget(false);
    widgets::Label(widgets::Fill("Text", obj->transform()), text,
                   number ? kNumberPopFont : kPopFont, colour);
    effects_.push_back({kind, obj, nullptr, 0, kPopSeconds, at, {}});
    return obj;
}

void BoardMarks::Flash(engine::Vec3 at) {
    engine::GameObject* obj = engine::GameObject::Create("HitFlash", transform());
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->sprite = Picture("HitFlash", kFlashSize);
    sr->sortingOrder = kFlashOrder;
    obj->transform()->SetPosition(at);
    effects_.push_back({Effect::Kind::Flash, obj, nullptr, 0, kFlashSeconds, at, {}});
}

void BoardMarks::StepEffects(float dt) {
    for (Effect& e : effects_) {
        e.age += dt;
        const float p = std::clamp(e.age / e.life, 0.0f, 1.0f);
        switch (e.kind) {
            case Effect::Kind::Flash:
                if (engine::GameObject* obj = e.obj.get()) {
                    float s = 0.6f + 0.8f * p;
                    obj->transform()->SetLocalScale({s, s, 1});
                    if (auto* sr = obj->GetComponent<engine::SpriteRenderer>()) sr->color.a = 1 - p;
                }
                break;
            case Effect::Kind::KillText:
            case Effect::Kind::ScoreText:
            case Effect::Kind::NumberText:
                if (engine::GameObject* obj = e.obj.get()) {
                    const float rise = e.kind == Effect::Kind::NumberText ? kNumberRise : kPopRise;
                    engine::Vec3 at = e.start;
                    if (engine::Transform* t = e.target.get()) {
                        at.x += t->position().x - e.targetStart.x;
                        at.y += t->position().y - e.targetStart.y;
                    }
                    obj->transform()->SetPosition({at.x, at.y + rise * p, 0});
                    // Fully readable for the first 60%, then fading.
                    float alpha = std::clamp((1 - p) / 0.4f, 0.0f, 1.0f);
                    for (const char* part : {"Plate", "Text"})
                        if (engine::Transform* t = obj->transform()->Find(part))
                            if (auto* g = t->gameObject()->GetComponent<engine::Graphic>())
                                g->color.a = part[0] == 'P' ? 0.9f * alpha : alpha;
                }
                break;
            case Effect::Kind::PlatePulse:
                if (engine::Transform* plate = e.target.get()) {
                    float s =
                        p >= 1 ? 1 : 1 + kPlatePulse * std::sin(std::numbers::pi_v<float> * p);
                    plate->SetLocalScale({s, s, 1});
                }
                break;
        }
    }
    std::erase_if(effects_, [](const Effect& e) {
        if (e.age < e.life) return false;
        if (engine::GameObject* obj = e.obj.get()) engine::GameObject::Destroy(obj);
        return true;
    });
}
