#include "frontend/BoardMarks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadInfo.h"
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
        const engine::Vec3 p = t->localPosition();
        const engine::Vec3 moved{p.x - from.x + to.x, p.y - from.y + to.y, p.z};
        if (moved != p) t->SetLocalPosition(moved);
    }
    const engine::Vec2 by{(to.x - from.x) / kCanvasScale, (to.y - from.y) / kCanvasScale};
    if (label && by != engine::Vec2{})
        if (auto* rt = engine::RectTransform::Of(*label->gameObject()))
            rt->MoveAnchoredPosition(by);
}

std::string Signed(int n) {
    return (n > 0 ? "+" : "") + std::to_string(n);
}

// The lane's middle line (the horse's own height off a lane).
float LaneY(const Horse& horse) {
    const Road* road = horse.locateRoad.get();
    return road ? road->transform()->position().y : horse.transform()->position().y;
}

void ScaleTo(engine::Transform* t, float s) {
    const engine::Vec3 scale{s, s, 1};
    if (t && t->localScale() != scale) t->SetLocalScale(scale);
}

void ScaleBadge(engine::Text* label, engine::SpriteRenderer* badge, float s) {
    if (label) ScaleTo(label->transform(), s);
    if (badge) ScaleTo(badge->transform(), s);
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

inline std::size_t BoardMarks::TrackedIndex(Lane& lane, int end, Horse* horse) {
    std::size_t& at = lane.tracked[static_cast<std::size_t>(end)];
    if (at < horses_.size() && horses_[at].raw == horse && horses_[at].seq == horse->creationSeq())
        return at;
    at = Track(horse);
    return at;
}

inline BoardMarks::Marks BoardMarks::MarksOf(const Horse& horse, bool withIcons) {
    // The statuses held, as bits of their kinds, and whether any raises damage or speed.
    unsigned held = 0;
    bool buffed = false, rushing = false;
    for (const auto& s : horse.statuses) {
        const auto tag = static_cast<unsigned>(s->statusTag);
        held |= tag < 32 ? 1u << tag : 0u;
        buffed = buffed || s->damageBuffer > 0;
        rushing = rushing || s->speedBuffer > 0;
    }
    auto has = [held](EStatus tag) { return (held & (1u << static_cast<unsigned>(tag))) != 0; };
    Marks m;
    m.dead = has(EStatus::Die);
    if (!withIcons) return m;
    const Skill* skill = horse.skill.get();
    static_assert(kAllMarks[0] == EMark::Frozen && kAllMarks[1] == EMark::Silenced &&
                  kAllMarks[2] == EMark::Buffed && kAllMarks[3] == EMark::Rushing);
    m.bits = (has(EStatus::Freeze) ? 1 : 0) | (skill && skill->silented ? 2 : 0) |
             (buffed ? 4 : 0) | (rushing || has(EStatus::Rush) ? 8 : 0);
    return m;
}

[[gnu::always_inline]] inline BoardMarks::Marks BoardMarks::MarksFor(Tracked& t, const Horse& horse,
                                                                     bool withIcons) {
    // The statuses change only with the horse's change stamp; the silencing lives on its skill.
    const Skill* skill = withIcons ? horse.skill.get() : nullptr;
    const bool silenced = skill && skill->silented;
    if (t.marksKnown && t.marksAt == horse.changes() && t.marksWithIcons == withIcons &&
        t.marksSilenced == silenced)
        return t.marksRead;
    t.marksRead = MarksOf(horse, withIcons);
    t.marksKnown = true;
    t.marksAt = horse.changes();
    t.marksWithIcons = withIcons;
    t.marksSilenced = silenced;
    return t.marksRead;
}

inline bool BoardMarks::PartsStand(const Tracked& t, const Horse& horse) {
    const engine::Scene* scene = horse.gameObject()->scene();
    return t.parts.complete && scene && t.parts.scene == scene &&
           t.parts.stamp == scene->structureStamp();
}

inline void BoardMarks::Step(Tracked& t, Horse& horse, float alpha, Marks marks, float dt) {
    // Settled and nothing changed: every write of UpdateHorse would write what is there already.
    // A dead horse still fades with its fly-away.
    if (t.settled && !t.meetWanted && marks.dead == t.dead && alpha == t.settledAlpha &&
        marks.bits == t.settledBits && horse.horseTeam == t.settledTeam &&
        horse.changes() == t.settledChanges) {
        if (marks.dead) Fade(t, horse);
        return;
    }
    UpdateHorse(t, horse, alpha, marks, dt);
}

void BoardMarks::LateUpdate() {
    if (!roadManager_) roadManager_ = Services::ServiceLocator::Get<RoadManager>();
    if (!core_) core_ = Services::ServiceLocator::Get<GameCore>();
    const float dt = engine::Time::deltaTime();
    if (RoadManager* manager = roadManager_.get()) {
        const auto& roads = manager->GetRoads();
        for (std::size_t i = 0; i < roads.size(); ++i) {
            Road* road = roads[i].get();
            if (!road) continue;
            Lane& lane =
                i < lanes_.size() && lanes_[i].road == road && lanes_[i].seq == road->creationSeq()
                    ? lanes_[i]
                    : LaneAt(i, *road);
            Horse* a = lane.ends[0] ? lane.ends[0]->horse.get() : nullptr;
            Horse* b = lane.ends[1] ? lane.ends[1]->horse.get() : nullptr;
            // Both are tracked before either is updated; the indices stay good while the list
            // grows.
            const std::size_t ia = a ? TrackedIndex(lane, 0, a) : kNone;
            const std::size_t ib = b ? TrackedIndex(lane, 1, b) : kNone;
            Tracked* ta = a ? &horses_[ia] : nullptr;
            Tracked* tb = b ? &horses_[ib] : nullptr;
            if (ta && !PartsStand(*ta, *a)) Refresh(*ta, *a);
            if (tb && !PartsStand(*tb, *b)) Refresh(*tb, *b);
            const float alphaA = a ? a->IconAlpha() : 0, alphaB = b ? b->IconAlpha() : 0;
            const Marks marksA = a ? MarksFor(*ta, *a, alphaA >= 1) : Marks{};
            const Marks marksB = b ? MarksFor(*tb, *b, alphaB >= 1) : Marks{};
            if (ta || tb) UpdateMeeting(lane, a, ta, marksA.dead, b, tb, marksB.dead);
            if (ta) Step(*ta, *a, alphaA, marksA, dt);
            if (tb) Step(*tb, *b, alphaB, marksB, dt);
            // Without a lock, only a tie needs one.
            if (lane.lock != kNone || road->stalemated) UpdateLock(lane, *road, a, b);
        }
    }
    UpdateScores();
    StepEffects(dt);
}

BoardMarks::Lane& BoardMarks::LaneAt(std::size_t i, Road& road) {
    if (lanes_.size() <= i) lanes_.resize(i + 1);
    Lane& lane = lanes_[i];
    if (lane.road != &road || lane.seq != road.creationSeq()) {
        // A lane makes its two ends when it wakes and keeps them: they are read once here.
        lane = Lane{};
        lane.road = &road;
        lane.seq = road.creationSeq();
        lane.ends = {road.GetInfo(Team::A), road.GetInfo(Team::B)};
        for (std::size_t l = 0; l < locks_.size(); ++l)
            if (locks_[l].road.get() == &road) lane.lock = l;
    }
    return lane;
}

std::size_t BoardMarks::Track(Horse* horse) {
    for (std::size_t i = 0; i < horses_.size(); ++i)
        if (horses_[i].horse.get() == horse) return i;
    Tracked t;
    t.horse = horse;
    t.raw = horse;
    t.seq = horse->creationSeq();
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
    return horses_.size() - 1;
}

void BoardMarks::Refresh(Tracked& t, Horse& horse) {
    engine::GameObject* obj = horse.gameObject();
    const engine::Scene* scene = obj->scene();
    const std::uint64_t stamp = scene ? scene->structureStamp() : 0;
    Tracked::Parts& p = t.parts;
    if (p.complete && scene && p.scene == scene && p.stamp == stamp) return;
    p.damageBadge = Kept(t.damageBadge, obj, "Sprite/Damage");
    p.speedBadge = Kept(t.speedBadge, obj, "Sprite/Speed");
    p.base = Kept(t.base, obj, "Base");
    p.damageLabel = horse.damageText.get();
    p.speedLabel = horse.speedText.get();
    bool complete = p.damageBadge && p.speedBadge && p.base && p.damageLabel && p.speedLabel;
    for (std::size_t i = 0; i < kAllMarks.size(); ++i) {
        p.icons[i] = t.icons[i].get();
        complete = complete && p.icons[i];
    }
    // A part missing is looked for again on every frame, as it may come.
    p.complete = complete;
    p.scene = scene;
    p.stamp = stamp;
    t.iconsShown = -1;
    t.coloured = false;
    t.atRest = false;
    t.settled = false;
}

void BoardMarks::UpdateHorse(Tracked& t, Horse& horse, float alpha, Marks marks, float dt) {
    const Tracked::Parts& parts = t.parts;
    engine::Text* damageLabel = parts.damageLabel;
    engine::Text* speedLabel = parts.speedLabel;

    // A changed number pulses and floats its change; a number away from its base value takes
    // another colour.
    const bool damageChanged = horse.damage != t.damage;
    const bool speedChanged = horse.speed != t.speed;
    if (damageChanged) t.damagePulse = kPulseSeconds;
    if (speedChanged) t.speedPulse = kPulseSeconds;
    t.damageDue += horse.damage - t.damage;
    t.speedDue += horse.speed - t.speed;
    t.damage = horse.damage;
    t.speed = horse.speed;
    t.damagePulse = std::max(0.0f, t.damagePulse - dt);
    t.speedPulse = std::max(0.0f, t.speedPulse - dt);
    // Only this sizes and colours the badges and labels: once at rest they stay so.
    const bool rest = t.damagePulse == 0 && t.speedPulse == 0;
    if (!rest || !t.atRest) {
        ScaleBadge(damageLabel, parts.damageBadge, Pulse(t.damagePulse));
        ScaleBadge(speedLabel, parts.speedBadge, Pulse(t.speedPulse));
        t.atRest = rest;
    }
    const std::array<int, 4> numbers{horse.damage, horse.oriDamage, horse.speed, horse.oriSpeed};
    if (!t.coloured || numbers != t.colouredFor) {
        SetRgb(damageLabel, NumberColour(horse.damage, horse.oriDamage));
        SetRgb(speedLabel, NumberColour(horse.speed, horse.oriSpeed));
        t.colouredFor = numbers;
        t.coloured = true;
    }

    const bool dead = marks.dead;
    MoveBadges(t, horse, dt);
    // Nothing floats from a face-down horse (it would give its numbers away) or a dead one.
    FloatNumbers(t, horse, dead || alpha < 1, dt);
    // The lane's middle line, read only where a dead horse needs it.
    auto laneY = [&horse] { return LaneY(horse); };
    if (dead && !t.dead) {
        engine::Vec3 at = horse.transform()->position();
        const float y = laneY();
        Flash({at.x, y, 0});
        FloatingText("击杀", {at.x, y + 0.25f, 0}, {1, 1, 1, 1}, Effect::Kind::KillText);
    }
    t.dead = dead;

    // The team base comes and goes with the horse when it lies face down.
    if (engine::SpriteRenderer* base = parts.base; base && !dead) base->color.a = alpha;

    // Status icons, packed into the slots from the head backwards; none on a face-down horse
    // (they would give it away) or a dead one.
    const bool shown = !dead && alpha >= 1;
    const int iconsShown = (shown ? marks.bits : 0) | (horse.horseTeam == Team::B ? 16 : 0);
    if (t.marks.get() && iconsShown != t.iconsShown) {
        const float back = horse.horseTeam == Team::B ? 1.0f : -1.0f;
        std::size_t slot = 0;
        for (std::size_t i = 0; i < kAllMarks.size(); ++i) {
            engine::Transform* icon = parts.icons[i];
            if (!icon) continue;
            bool on = shown && (marks.bits & (1 << static_cast<int>(kAllMarks[i]))) != 0;
            icon->gameObject()->SetActive(on);
            if (on) {
                engine::Vec2 p = kMarkSlots[slot++];
                icon->SetLocalPosition({back * p.x, p.y, 0});
            }
        }
        t.iconsShown = iconsShown;
    }

    // A dead horse fades out before its fly-away leaves the band of its own lane, so it never
    // crosses other lanes or the interface.
    if (dead) Fade(t, horse);

    constexpr engine::Vec2 kNoShift{};
    t.settled = t.atRest && t.coloured && t.iconsShown == iconsShown && t.damageDue == 0 &&
                t.speedDue == 0 && t.damageWait == 0 && t.speedWait == 0 && t.meet == 0 &&
                t.damageShift == kNoShift && t.speedShift == kNoShift;
    t.settledAlpha = alpha;
    t.settledBits = marks.bits;
    t.settledTeam = horse.horseTeam;
    t.settledChanges = horse.changes();
}

[[gnu::always_inline]] inline float BoardMarks::FadeAlpha(Tracked& t, const Horse& horse) {
    // The rise is worked out again only once the horse or its lane moved (a horse lies still
    // after its fly-away): the same placements give the same alpha.
    const engine::Transform* ht = horse.transform();
    const Road* road = horse.locateRoad.get();
    const engine::Transform* rt = road ? road->transform() : nullptr;
    Tracked::FadeFrom& from = t.fadeFrom;
    const std::uint64_t horseStamp = ht->ChainStamp();
    const std::uint64_t roadStamp = rt ? rt->ChainStamp() : 0;
    if (from.known && from.road == rt && from.horseStamp == horseStamp &&
        from.roadStamp == roadStamp)
        return from.alpha;
    const float laneY = rt ? rt->position().y : ht->position().y;
    const float rise = std::abs(ht->position().y - laneY);
    from = {true, rt, horseStamp, roadStamp, std::clamp(1 - rise / kFadeRise, 0.0f, 1.0f)};
    return from.alpha;
}

void BoardMarks::Fade(Tracked& t, Horse& horse) {
    engine::GameObject* obj = horse.gameObject();
    const float alpha = FadeAlpha(t, horse);
    // The set of components under the horse changes only with its scene's structure stamp, and
    // then only if the components under it are others than those collected.
    const engine::Scene* scene = obj->scene();
    const std::uint64_t stamp = scene ? scene->structureStamp() : 0;
    if (!scene || t.collectedIn != scene || t.collectedAt != stamp) {
        const Census now = CensusOf(*obj);
        if (!scene || t.collectedIn != scene || now != t.census) {
            Collect(obj, t.sprites);
            Collect(obj, t.labels);
            t.census = now;
            t.fadedTo = -1;
        }
        t.collectedIn = scene;
        t.collectedAt = stamp;
    }
    // The same alpha over the same parts, which nothing else has touched since (a fade of the
    // horse's own would show in its icon): nothing to do.
    if (alpha == t.fadedTo) {
        const engine::SpriteRenderer* icon = horse.iconSr.get();
        if (icon && icon->color.a == alpha) return;
    }
    for (auto& ref : t.sprites)
        if (auto* sr = ref.get(); sr && !sr->destroyed()) sr->color.a = alpha;
    for (auto& ref : t.labels)
        if (auto* label = ref.get(); label && !label->destroyed()) label->color.a = alpha;
    t.fadedTo = alpha;
}

// The components under an object (itself included) that are not being destroyed: how many, and
// the sum of their attachment numbers. Attachment numbers only grow, so another set of the same
// size has another sum.
BoardMarks::Census BoardMarks::CensusOf(const engine::GameObject& obj) {
    Census c;
    for (const auto& comp : obj.components())
        if (!comp->destroyed()) {
            ++c.count;
            c.seqSum += comp->creationSeq();
        }
    for (const engine::Transform* child : obj.transform()->children()) {
        const Census sub = CensusOf(*child->gameObject());
        c.count += sub.count;
        c.seqSum += sub.seqSum;
    }
    return c;
}

float BoardMarks::MeetOf(const Horse& horse) const {
    for (const Tracked& t : horses_)
        if (t.horse.get() == &horse) return t.meet;
    return 0;
}

[[gnu::always_inline]] inline void BoardMarks::UpdateMeeting(Lane& lane, Horse* a, Tracked* ta,
                                                             bool aDead, Horse* b, Tracked* tb,
                                                             bool bDead) {
    bool meet = false;
    if (ta && tb && !aDead && !bDead) {
        // Each team's badge column in the world, without this frame's meeting shift.
        auto column = [](Horse* h, Tracked& t) {
            engine::SpriteRenderer* badge = t.parts.damageBadge;
            if (!badge) return h->transform()->position().x;
            const float x = badge->transform()->position().x;
            // No shift (the usual case): the horse's scale does not matter.
            if (t.damageShift.x == 0) return x;
            return x - t.damageShift.x * h->transform()->lossyScale().x;
        };
        // The distance is measured again only once a badge (or a horse without one) or the
        // shift taken off it changed: horses standing still, tied or still being bought, give
        // the same distance.
        auto key = [](Horse* h, Tracked& t) {
            engine::SpriteRenderer* badge = t.parts.damageBadge;
            const engine::Transform* from = badge ? badge->transform() : h->transform();
            return Lane::Column{from, from->ChainStamp(), engine::BitsOf(t.damageShift.x)};
        };
        const std::array<Lane::Column, 2> columns{key(a, *ta), key(b, *tb)};
        if (!lane.apartKnown || lane.apartFrom != columns) {
            lane.apart = std::abs(column(a, *ta) - column(b, *tb));
            lane.apartFrom = columns;
            lane.apartKnown = true;
        }
        meet = lane.apart < (ta->meetWanted ? kPartDistance : kMeetDistance);
    }
    if (ta) ta->meetWanted = meet;
    if (tb) tb->meetWanted = meet;
}

void BoardMarks::MoveBadges(Tracked& t, Horse& horse, float dt) {
    const float step = dt / kMeetSeconds;
    t.meet = std::clamp(t.meet + (t.meetWanted ? step : -step), 0.0f, 1.0f);
    engine::SpriteRenderer* damageBadge = t.parts.damageBadge;
    engine::SpriteRenderer* speedBadge = t.parts.speedBadge;
    if (!damageBadge || !speedBadge) return;
    // In their columns and staying there: nothing moves.
    constexpr engine::Vec2 kNoShift{};
    if (t.meet == 0 && t.damageShift == kNoShift && t.speedShift == kNoShift) return;
    // Where the badges stand in their column: their position less last frame's shift.
    const float damageY = damageBadge->transform()->localPosition().y - t.damageShift.y;
    const float speedY = speedBadge->transform()->localPosition().y - t.speedShift.y;
    const float back = horse.horseTeam == Team::B ? 1.0f : -1.0f;
    const float rowY = horse.horseTeam == Team::B ? -kRowY : kRowY;
    const float f = Smooth(t.meet);
    const engine::Vec2 damageShift{back * kRowHalf * f, (rowY - damageY) * f};
    const engine::Vec2 speedShift{-back * kRowHalf * f, (rowY - speedY) * f};
    ShiftBadge(damageBadge, t.parts.damageLabel, t.damageShift, damageShift);
    ShiftBadge(speedBadge, t.parts.speedLabel, t.speedShift, speedShift);
    t.damageShift = damageShift;
    t.speedShift = speedShift;
}

void BoardMarks::FloatNumbers(Tracked& t, Horse& horse, bool quiet, float dt) {
    t.damageWait = std::max(0.0f, t.damageWait - dt);
    t.speedWait = std::max(0.0f, t.speedWait - dt);
    if (quiet) {
        t.damageDue = t.speedDue = 0;
        return;
    }
    const float back = horse.horseTeam == Team::B ? 1.0f : -1.0f;
    auto pop = [&](int& due, float& wait, const char* badge) {
        if (due == 0 || wait > 0) return;
        engine::SpriteRenderer* sr = Child(horse.gameObject(), badge);
        engine::Vec3 at = sr ? sr->transform()->position() : horse.transform()->position();
        float x = at.x + back * kNumberPopGap;
        if (std::abs(x) > kScreenHalfWidth - kNumberPopSize.x * kCanvasScale / 2)
            x = at.x - back * kNumberPopGap;
        FloatingText(Signed(due), {x, at.y, 0}, due > 0 ? kRaised : kLowered,
                     Effect::Kind::NumberText);
        // It runs along with its horse, staying beside the badge.
        effects_.back().target = horse.transform();
        effects_.back().targetStart = horse.transform()->position();
        due = 0;
        wait = kPulseSeconds;
    };
    pop(t.damageDue, t.damageWait, "Sprite/Damage");
    pop(t.speedDue, t.speedWait, "Sprite/Speed");
}

void BoardMarks::UpdateLock(Lane& lane, Road& road, Horse* a, Horse* b) {
    Lock* lock = lane.lock < locks_.size() ? &locks_[lane.lock] : nullptr;
    const bool tied = road.stalemated && a && b;
    if (!lock) {
        if (!tied) return;
        engine::GameObject* obj = engine::GameObject::Create("TieLock", transform());
        auto* sr = obj->AddComponent<engine::SpriteRenderer>();
        sr->sprite = Picture("MarkLock", kLockSize);
        sr->sortingOrder = kLockOrder;
        locks_.push_back({&road, obj});
        lane.lock = locks_.size() - 1;
        lock = &locks_.back();
    }
    engine::GameObject* obj = lock->obj.get();
    if (!obj) return;
    obj->SetActive(tied);
    if (!tied) return;
    // Placed again only once a horse, the lane or the lock itself moved (tied horses stand
    // still).
    engine::Transform* at = a->transform();
    engine::Transform* bt = b->transform();
    engine::Transform* lt = obj->transform();
    const std::array<const engine::Transform*, 3> chains{at, bt, road.transform()};
    std::array<std::uint64_t, 4> stamps{};
    for (std::size_t i = 0; i < chains.size(); ++i) stamps[i] = chains[i]->ChainStamp();
    stamps[3] = lt->ChainStamp();
    if (lock->placed && lock->placedFor == chains && lock->placedAt == stamps) return;
    // Between the two noses: each horse's origin is its front.
    float x = (at->position().x + bt->position().x) / 2;
    lt->SetPosition({x, road.transform()->position().y, 0});
    stamps[3] = lt->ChainStamp();
    lock->placed = true;
    lock->placedFor = chains;
    lock->placedAt = stamps;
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
        if (plate)
            effects_.push_back({Effect::Kind::PlatePulse,
                                nullptr,
                                plate,
                                0,
                                0.5f,
                                {},
                                {},
                                nullptr,
                                nullptr,
                                nullptr});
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
    engine::Image* plate =
        widgets::Picture(widgets::Fill("Plate", obj->transform()), "", {0.13f, 0.11f, 0.18f, 0.9f});
    plate->SetRaycastTarget(false);
    engine::Text* label = widgets::Label(widgets::Fill("Text", obj->transform()), text,
                                         number ? kNumberPopFont : kPopFont, colour);
    effects_.push_back({kind, obj, nullptr, 0, kPopSeconds, at, {}, nullptr, plate, label});
    return obj;
}

void BoardMarks::Flash(engine::Vec3 at) {
    engine::GameObject* obj = engine::GameObject::Create("HitFlash", transform());
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->sprite = Picture("HitFlash", kFlashSize);
    sr->sortingOrder = kFlashOrder;
    obj->transform()->SetPosition(at);
    effects_.push_back(
        {Effect::Kind::Flash, obj, nullptr, 0, kFlashSeconds, at, {}, sr, nullptr, nullptr});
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
                    if (auto* sr = e.picture.get()) sr->color.a = 1 - p;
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
                    if (engine::Graphic* g = e.plate.get()) g->color.a = 0.9f * alpha;
                    if (engine::Graphic* g = e.text.get()) g->color.a = alpha;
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
