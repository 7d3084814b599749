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

constexpr engine::Vec2 kDamagePos{-0.3f, -0.42f};
constexpr engine::Vec2 kSpeedPos{0.3f, -0.42f};
// The number badges: 64 px pictures drawn 0.4 units wide, readable on a phone.
constexpr float kBadgePixelsPerUnit = 160;
// The labels' canvas: 100 canvas units to a world unit.
constexpr float kCanvasScale = 0.01f;

std::shared_ptr<engine::Sprite> WholeSprite(const std::string& texture, float ppu) {
    auto tex = engine::Resources::LoadTexture(texture);
    float w = tex && tex->width > 0 ? static_cast<float>(tex->width) : 256;
    float h = tex && tex->height > 0 ? static_cast<float>(tex->height) : 256;
    return engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, ppu);
}

void AddLabel(engine::Transform* canvas, const char* name, engine::Vec2 pos) {
    engine::GameObject* obj = engine::GameObject::Create(name, canvas);
    obj->AddComponent<engine::RectTransform>()->Set(
        {0.5f, 0.5f}, {pos.x / kCanvasScale, pos.y / kCanvasScale}, {40, 40});
    auto* text = obj->AddComponent<engine::Text>();
    text->fontSize = 30;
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
    world.BeginBuild();
    engine::GameObject* root = engine::GameObject::Create("BaseHorse", parent);
    auto* icon = root->AddComponent<engine::SpriteRenderer>();
    icon->sprite =
        engine::Sprite::Create(nullptr, {0, 0, 256, 256}, {0.5f, 0.5f}, kHorsePixelsPerUnit);
    icon->sortingOrder = 10;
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
    texts->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    AddLabel(texts->transform(), "DamageText", kDamagePos);
    AddLabel(texts->transform(), "SpeedText", kSpeedPos);

    engine::GameObject* sprites = engine::GameObject::Create("Sprite", root->transform());
    AddBackground(sprites->transform(), "Damage", kDamagePos);
    AddBackground(sprites->transform(), "Speed", kSpeedPos);
    world.EndBuild();
    return root;
}

void EnsureBaseHorseTemplate() {
    if (!engine::Resources::GetTemplate("BaseHorse"))
        engine::Resources::RegisterTemplate("BaseHorse", &BuildBaseHorse);
}

void ApplyKind(engine::GameObject* obj, const horseUnit& unit) {
    std::string kind(ToText(unit.type));
    obj->SetName(kind);
    if (auto* icon = obj->GetComponent<engine::SpriteRenderer>()) {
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
    bool plain = current && typeid(*current) == typeid(Skill);
    if (unit.skill == "Skill" && (plain || !current)) {
        if (!current) skillObj->AddComponent<Skill>();
        return;
    }
    // Still inside the copy's build: the replaced skill is never awoken and goes at frame end.
    for (Skill* s : skillObj->GetComponents<Skill>()) engine::GameObject::Destroy(s);
    if (!SkillRegistry::Add(unit.skill, skillObj)) {
        engine::Log::Error("{0}: 未知的技能 {1}", kind, unit.skill);
        skillObj->AddComponent<Skill>();
    }
}
