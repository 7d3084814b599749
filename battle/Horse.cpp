/*
 * Keeps a horse's labels, statuses and picture in step with its state and plays its death and
 * fades. Awake must run first: it finds the skill and icon that Init and SetDir use, and it fixes
 * the base numbers. Status changes only take a new change stamp; damage and speed follow at the
 * next CalcDamageAndSpeed, which sums again when the stamp has moved. Death and fading run as
 * routines over many physics steps, so they hold other objects through Refs and check them before
 * use.
 */
#include "battle/Horse.h"

#include <algorithm>
#include <string>

#include "battle/BaseHorse.h"
#include "battle/Skill.h"
#include "battle/StatusFactory.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/ServiceLocator.h"

namespace {
// 1/15 as the fades use it.
constexpr float kFadeStep = 0.06666667f;
constexpr int kFadeSteps = 15;
// At 0.3 units a step on each axis, 40 steps carry a losing horse 12 units up and 12 sideways.
constexpr int kLoseSteps = 40;
}  // namespace

void Horse::Awake() {
    ResetText();
    engine::Transform* skillObj = transform()->Find("Skill");
    skill = skillObj ? skillObj->gameObject()->GetComponent<Skill>() : nullptr;
    iconSr = GetComponent<engine::SpriteRenderer>();
    // Statuses held before waking are dropped. The items are cleared directly, so Recount has to
    // follow: HasStatus answers from held(), not from the items.
    if (!statusList_.empty()) {
        statusList_.items_.clear();
        statusList_.Recount();
        changes_ = changestamps::Next();
    }
    // The numbers found on waking become the base that Sum starts from. A different value written
    // to damage or speed alone later lasts only until the next sum, because writing it takes a new
    // stamp.
    oriDamage = damage;
    oriSpeed = speed;
}

// Searches only for handles that are empty or whose object is gone. A child that is missing stays
// null and is looked for again at the next call.
void Horse::FindAndWriteLabels() {
    // Each handle is read once.
    engine::Transform* texts = attributeTransform.get();
    if (!texts) {
        attributeTransform = transform()->Find("Texts");
        texts = attributeTransform.get();
    }
    engine::Text* damageLabel = damageText.get();
    engine::Text* speedLabel = speedText.get();
    if (texts) {
        if (!damageLabel)
            if (engine::Transform* t = texts->Find("DamageText")) {
                damageText = t->gameObject()->GetComponent<engine::Text>();
                damageLabel = damageText.get();
            }
        if (!speedLabel)
            if (engine::Transform* t = texts->Find("SpeedText")) {
                speedText = t->gameObject()->GetComponent<engine::Text>();
                speedLabel = speedText.get();
            }
    }
    if (!iconSr) iconSr = GetComponent<engine::SpriteRenderer>();
    // A label is written again when its number changed, when it is another label, or when someone
    // else has set its text since.
    if (damageLabel && !shownDamage_.Holds(damageLabel, damage))
        Show(damageLabel, damage, shownDamage_);
    if (speedLabel && !shownSpeed_.Holds(speedLabel, speed)) Show(speedLabel, speed, shownSpeed_);
}

void Horse::Show(engine::Text* label, std::int32_t value, Shown& shown) {
    if (!label || shown.Holds(label, value)) return;
    label->SetText(std::to_string(value));
    // The version is read after SetText, so it is the one this write produced; read earlier, Holds
    // would fail and the label would be rewritten at every step.
    shown = {label, label->version(), value};
}

void Horse::Init(StatusFactory* factory, RoadManager* roadManager) {
    statusFactory = factory;
    if (Skill* s = skill.get()) s->Init(roadManager);
}

// Meant to run once per horse, after Awake: the labels get an absolute position, but the Sprite
// child is shifted from where it stands, so a second call would move it by another half width.
void Horse::SetDir(Team team) {
    spriteTrans = transform()->Find("Sprite");
    auto texture = engine::Resources::LoadTexture(std::string(horseName()));
    horseTeam = team;
    if (team == Team::A || team == Team::B) {
        engine::SpriteRenderer* icon = iconSr.get();
        if (!texture || !icon) {
            // Without the kind's picture (or an icon) the horse keeps its sprite and offsets.
            engine::Log::Error("{0}: 没有图片或图标,无法设置方向", horseName());
        } else {
            // The pivot is at the nose, so the middle of the body lies half a width behind it: to
            // the left for A, to the right for the mirrored B. A picture 200 pixels wide at 100
            // pixels per unit gives w = 2 and offsets of -1 and +1.
            float k = team == Team::A ? -0.5f : 0.5f;
            engine::Rect rect{0, 0, static_cast<float>(texture->width),
                              static_cast<float>(texture->height)};
            // Taking over the old sprite's density keeps the scale set in the template; 100 serves
            // only when there was no sprite.
            float ppu = icon->sprite ? icon->sprite->pixelsPerUnit : 100.0f;
            icon->sprite = engine::Sprite::Create(texture, rect, {1.0f, 0.5f}, ppu);
            // The width in the horse's own units: the putter shrinks a held horse to nothing
            // until the lane has taken it, and the world bounds of that moment would put the
            // labels and badges at its nose instead of over its body.
            float w = icon->sprite->size().x;
            if (engine::Transform* texts = attributeTransform.get())
                texts->SetLocalPosition({k * w, 0, 1});
            if (engine::Transform* sprites = spriteTrans.get()) {
                engine::Vec3 p = sprites->localPosition();
                sprites->SetLocalPosition({p.x + k * w, p.y, 0});
            }
            PlaceTeamParts(gameObject(), team, w);
        }
    } else {
        engine::Log::Warning("设置方向错误");
    }
    // Also reached when the picture was missing, so a horse that keeps its old sprite still faces
    // its way.
    if (engine::SpriteRenderer* icon = iconSr.get()) icon->flipX = horseTeam != Team::A;
}

namespace {
// Takes the field by reference so that a factory found here is kept for later calls.
StatusFactory* FactoryOf(engine::Ref<StatusFactory>& field) {
    // A horse that was never given its factory (Init) finds the scene's one.
    if (!field) field = Services::ServiceLocator::Get<StatusFactory>();
    return field.get();
}
}  // namespace

bool Horse::AddStatus(EStatus status) {
    StatusFactory* factory = FactoryOf(statusFactory);
    if (!factory) return false;
    // The template is consulted only when the kind is already held; a first status of a kind is
    // always accepted.
    if (HasStatus(status) && !factory->GetTemplateStatus(status).repeatable) return false;
    statusList_.Add(factory->GetStatus(status));
    changes_ = changestamps::Next();
    return true;
}

bool Horse::AddStatus(EStatus status, int d, int s) {
    StatusFactory* factory = FactoryOf(statusFactory);
    if (!factory) return false;
    if (HasStatus(status) && !factory->GetTemplateStatus(status).repeatable) return false;
    auto created = factory->GetStatus(status);
    // The buffers are set before the stamp is taken, since changing them takes no stamp of its
    // own. With a base damage of 3 and d = 2, the next CalcDamageAndSpeed gives 5.
    created->damageBuffer = d;
    created->speedBuffer = s;
    statusList_.Add(std::move(created));
    changes_ = changestamps::Next();
    return true;
}

void Horse::ClearTemporary() {
    // No new stamp when nothing was removed, which spares the next CalcDamageAndSpeed a needless
    // sum.
    if (statusList_.RemoveIf([](const auto& s) { return s->ifTmp; }))
        changes_ = changestamps::Next();
}

void Horse::RemoveStatus(EStatus tag) {
    if (statusList_.RemoveIf([tag](const auto& s) { return s->statusTag == tag; }))
        changes_ = changestamps::Next();
}

// ---------------------------------------------------------------- death

void Horse::LoseCG() {
    // The Die status doubles as the mark that the death has already begun.
    if (HasStatus(EStatus::Die)) return;
    AddStatus(EStatus::Die);
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    if (engine::Transform* texts = attributeTransform.get()) texts->SetLocalPosition({0, 0, 1});
    StartRoutine(IeLose());
}

// The horse spins on its own axis while a temporary parent carries it, so the spin does not bend
// the straight path.
engine::Routine Horse::IeLose() {
    // Held as a Ref because the parent may be destroyed during the flight.
    engine::Ref<engine::Transform> oldParent = transform()->parent();
    engine::GameObject* tmp = engine::GameObject::Create("TempParent");
    engine::Ref<engine::GameObject> tempParent = tmp;
    transform()->SetParent(tmp->transform(), true);
    float r = horseTeam == Team::A ? 50.0f : -50.0f;
    // Up and backwards, against the direction of travel: left for A, right for B.
    engine::Vec2 f = horseTeam == Team::A ? engine::Vec2{-1, 1} : engine::Vec2{1, 1};
    for (int i = 0; i < kLoseSteps; ++i) {
        transform()->Rotate(r);
        if (engine::GameObject* t = tempParent.get())
            t->transform()->Translate({0.3f * f.x, 0.3f * f.y, 0});
        co_await engine::NextPhysicsStep{};
    }
    // Back under the remembered parent (gone: the scene root), staying where it flew to.
    transform()->SetParent(oldParent.get(), true);
    // Destroyed only now that the horse is no longer its child.
    if (engine::GameObject* t = tempParent.get()) engine::GameObject::Destroy(t);
}

// ---------------------------------------------------------------- fading

void Horse::HideSelf() {
    if (ifHiding) return;
    // The flag flips at once, while the picture starts to change only after the routine's half
    // second of real time.
    ifHiding = true;
    StartRoutine(IeChangeAlpha(false));
}

void Horse::ShowSelf() {
    if (!ifHiding) return;
    ifHiding = false;
    StartRoutine(IeChangeAlpha(true));
}

// The number backgrounds take the icon's whole colour, tint included; the labels keep their own
// colour and change only in alpha. Null parts are skipped.
void Horse::SetAlpha(float alpha, engine::SpriteRenderer* damageSr,
                     engine::SpriteRenderer* speedSr) {
    engine::SpriteRenderer* icon = iconSr.get();
    engine::Rgba rgb = icon ? icon->color : engine::Rgba{};
    engine::Rgba c{rgb.r, rgb.g, rgb.b, alpha};
    if (icon) icon->color = c;
    if (damageSr) damageSr->color = c;
    if (speedSr) speedSr->color = c;
    if (engine::Text* t = damageText.get()) t->color.a = alpha;
    if (engine::Text* t = speedText.get()) t->color.a = alpha;
}

engine::Routine Horse::IeChangeAlpha(bool visible) {
    co_await engine::RealSeconds{0.5};
    // Looked up after the wait, so the children present when the fade starts are used. A missing
    // one gives null.
    auto find = [this](const char* path) -> engine::Ref<engine::SpriteRenderer> {
        engine::Transform* t = transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    engine::Ref<engine::SpriteRenderer> damageSr = find("Sprite/Damage");
    engine::Ref<engine::SpriteRenderer> speedSr = find("Sprite/Speed");
    for (int i = 1; i <= kFadeSteps; ++i) {
        // Counting from 1 makes the first step visible already. At i = 3 the step is about 0.2, so
        // a fade-in shows alpha 0.2 and a fade-out 0.8.
        float step = static_cast<float>(i) * kFadeStep;
        SetAlpha(visible ? step : 1.0f - step, damageSr.get(), speedSr.get());
        co_await engine::NextPhysicsStep{};
    }
    // The rounded steps need not add up to exactly 1, so the end value is written outright.
    SetAlpha(visible ? 1.0f : 0.0f, damageSr.get(), speedSr.get());
}
