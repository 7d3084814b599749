/*
 * Builds the generic horse as a tree of game objects and turns a copy of it into one kind on one
 * side. EnsureBaseHorseTemplate registers the builder, ApplyKind fills a copy from its catalogue
 * record while that copy is still being built, and PlaceTeamParts moves the badges and base once
 * the side and length are known. These steps find the objects by child path, such as
 * "Texts/DamageText", so a child renamed in the builder must be renamed in the lookups too.
 */
#include "battle/BaseHorse.h"

#include <string>

#include "battle/Horse.h"
#include "battle/MatchSeams.h"
#include "battle/Skill.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// The number badges: 64 px pictures drawn 0.54 units wide, with 44 px digits, readable on a
// phone. They stand in a column at the horse's tail, damage above speed, so that two horses
// meeting nose to nose keep their numbers apart.
constexpr float kBadgeRadius = 0.27f;
constexpr float kBadgeInset = 0.2f;  // of the column's centre from the back of the picture
constexpr float kBadgePixelsPerUnit = 64 / (2 * kBadgeRadius);
constexpr float kBadgeY = 0.3f;
constexpr float kDigitSize = 44;
constexpr engine::Vec2 kDamagePos{0, kBadgeY};
constexpr engine::Vec2 kSpeedPos{0, -kBadgeY};
// The labels' canvas: 100 canvas units to a world unit.
constexpr float kCanvasScale = 0.01f;
// The team base under the hooves: 256 px drawn 1.1 units wide.
constexpr float kBaseWidth = 1.1f;
constexpr float kBaseY = -0.46f;

// Covers the whole texture, with the pivot at its centre. A texture that is missing or reports no
// size counts as 256 by 256, so the sprite still gets a usable rectangle.
std::shared_ptr<engine::Sprite> WholeSprite(const std::string& texture, float ppu) {
    auto tex = engine::Resources::LoadTexture(texture);
    float w = tex && tex->width > 0 ? static_cast<float>(tex->width) : 256;
    float h = tex && tex->height > 0 ? static_cast<float>(tex->height) : 256;
    return engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, ppu);
}

void AddLabel(engine::Transform* canvas, const char* name, engine::Vec2 pos) {
    engine::GameObject* obj = engine::GameObject::Create(name, canvas);
    // Positions come in world units and the canvas is scaled by 0.01, so they are divided by it:
    // 0.3 becomes 30 canvas units.
    obj->AddComponent<engine::RectTransform>()->Set(
        {0.5f, 0.5f}, {pos.x / kCanvasScale, pos.y / kCanvasScale}, {64, 56});
    auto* text = obj->AddComponent<engine::Text>();
    text->fontSize = kDigitSize;
    text->color = {1, 1, 1, 1};
}

void AddBackground(engine::Transform* holder, const char* name, engine::Vec2 pos) {
    engine::GameObject* obj = engine::GameObject::Create(name, holder);
    obj->transform()->SetLocalPosition({pos.x, pos.y, 0});
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->sprite = WholeSprite(name, kBadgePixelsPerUnit);
    sr->sortingOrder = 11;
}

}  // namespace

engine::GameObject* BuildBaseHorse(engine::Transform* parent) {
    engine::World& world = engine::World::current();
    // The tree is put together inside one build, so no component awakes while parts of it are
    // still missing.
    world.BeginBuild();
    engine::GameObject* root = engine::GameObject::Create("BaseHorse", parent);
    auto* icon = root->AddComponent<engine::SpriteRenderer>();
    // No texture yet: this sprite carries the scale, which ApplyKind reads back when it puts in
    // the kind's picture.
    icon->sprite =
        engine::Sprite::Create(nullptr, {0, 0, 256, 256}, {0.5f, 0.5f}, kHorsePixelsPerUnit);
    // Back to front, the sorting orders are base 9, picture 10, badge backgrounds 11 and digits
    // 12.
    icon->sortingOrder = 10;
    engine::GameObject* base = engine::GameObject::Create("Base", root->transform());
    base->AddComponent<engine::SpriteRenderer>()->sortingOrder = 9;
    root->AddComponent<engine::AudioSource>()->clip = engine::Resources::LoadSound("death");
    root->AddComponent<Horse>();
    if (const auto& attach = MatchSeams::Current().attachTooltip) attach(root);

    engine::GameObject::Create("Skill", root->transform())->AddComponent<Skill>();

    engine::GameObject* texts = engine::GameObject::Create("Texts", root->transform());
    texts->transform()->SetLocalPosition({0, 0, 1});
    texts->transform()->SetLocalScale({kCanvasScale, kCanvasScale, 1});
    auto* canvas = texts->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = 12;
    texts->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
    AddLabel(texts->transform(), "DamageText", kDamagePos);
    AddLabel(texts->transform(), "SpeedText", kSpeedPos);

    engine::GameObject* sprites = engine::GameObject::Create("Sprite", root->transform());
    AddBackground(sprites->transform(), "Damage", kDamagePos);
    AddBackground(sprites->transform(), "Speed", kSpeedPos);
    world.EndBuild();
    return root;
}

// Any team other than A is laid out as B. Missing children are skipped, and the badges keep their
// heights, so damage stays above speed.
void PlaceTeamParts(engine::GameObject* horse, Team team, float width) {
    // The horse's front is at its origin; its back lies `width` behind, against its direction.
    const float back = team == Team::A ? -1.0f : 1.0f;
    engine::Transform* t = horse->transform();
    // For a width of 1.12 this is 0.56 - 0.2 = 0.36, so -0.36 for team A and 0.36 for B; the
    // labels take it as -36 or 36 canvas units.
    const float badgeX = back * (width / 2 - kBadgeInset);
    for (const char* name : {"Texts/DamageText", "Texts/SpeedText"})
        if (engine::Transform* label = t->Find(name))
            if (auto* rt = label->gameObject()->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({badgeX / kCanvasScale, rt->anchoredPosition().y});
    for (const char* name : {"Sprite/Damage", "Sprite/Speed"})
        if (engine::Transform* badge = t->Find(name)) {
            engine::Vec3 p = badge->localPosition();
            badge->SetLocalPosition({badgeX, p.y, p.z});
        }
    if (engine::Transform* base = t->Find("Base")) {
        base->SetLocalPosition({back * width / 2, kBaseY, 0});
        if (auto* sr = base->gameObject()->GetComponent<engine::SpriteRenderer>()) {
            const char* picture = team == Team::A ? "TeamBaseA" : "TeamBaseB";
            auto tex = engine::Resources::LoadTexture(picture);
            // Dividing the texture's own width by 1.1 keeps the base 1.1 units wide at any picture
            // size; 256 px gives about 232.7 pixels per unit.
            sr->sprite = WholeSprite(picture, tex && tex->width > 0
                                                  ? static_cast<float>(tex->width) / kBaseWidth
                                                  : 256 / kBaseWidth);
            sr->flipX = team != Team::A;
        }
    }
}

// A second call changes nothing, and a template registered earlier under this name stays in place.
void EnsureBaseHorseTemplate() {
    if (!engine::Resources::GetTemplate("BaseHorse"))
        engine::Resources::RegisterTemplate("BaseHorse", &BuildBaseHorse);
}

void ApplyKind(engine::GameObject* obj, const horseUnit& unit) {
    std::string kind(ToText(unit.type));
    obj->SetName(kind);
    if (auto* icon = obj->GetComponent<engine::SpriteRenderer>()) {
        // The scale comes from the copy's own sprite, so a template built at another scale keeps
        // it.
        float ppu = icon->sprite ? icon->sprite->pixelsPerUnit : kHorsePixelsPerUnit;
        icon->sprite = WholeSprite(kind, ppu);
    }
    if (Horse* horse = obj->GetComponent<Horse>()) {
        horse->type = unit.type;
        horse->speed = unit.speed;
        horse->damage = unit.damage;
        horse->price = unit.price;
        horse->ResetText();
    }
    engine::Transform* skillTrans = obj->transform()->Find("Skill");
    if (!skillTrans)
        skillTrans = engine::GameObject::Create("Skill", obj->transform())->transform();
    engine::GameObject* skillObj = skillTrans->gameObject();
    Skill* current = skillObj->GetComponent<Skill>();
    // The pointer may refer to a derived skill, so the exact type is compared; the null test comes
    // first because typeid of a dereferenced null pointer throws.
    bool plain = current && typeid(*current) == typeid(Skill);
    if (unit.skill == "Skill" && (plain || !current)) {
        if (!current) skillObj->AddComponent<Skill>();
        return;
    }
    // Still inside the copy's build: the replaced skill is never awoken and goes at frame end.
    for (Skill* s : skillObj->GetComponents<Skill>()) engine::GameObject::Destroy(s);
    // An unknown skill name is logged and replaced by a plain Skill, so the horse still carries a
    // skill component.
    if (!SkillRegistry::Add(unit.skill, skillObj)) {
        engine::Log::Error("{0}: 未知的技能 {1}", kind, unit.skill);
        skillObj->AddComponent<Skill>();
    }
}
