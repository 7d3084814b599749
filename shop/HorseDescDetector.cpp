#include "shop/HorseDescDetector.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Transform.h"
#include "services/ServiceLocator.h"

void HorseDescDetector::Start() {
    Service::Start();
    core = Services::ServiceLocator::Get<GameCore>();
}

GameState HorseDescDetector::state() const {
    const GameCore* c = core.get();
    return c ? c->currentState : GameState::Shopping;
}

void HorseDescDetector::Update() {
    if (HorseDesc* last = cacheDesc.get()) last->DisableDesc();
    if (state() == GameState::Fighting) return;

    // A touch moves the pointer to the finger, so a held finger counts as a resting pointer.
    engine::Vec2 screen = engine::Input::mousePosition();
    engine::Vec3 world =
        engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, kBoardDepth});
    // Placed only when it moves: a still pointer leaves every transform's stamp alone.
    engine::Transform* t = transform();
    const engine::Vec3 local = t->parent() ? t->parent()->InverseTransformPoint(world) : world;
    if (!engine::SameBits(local, t->localPosition())) t->SetLocalPosition(local);

    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    if (!hit) return;
    engine::GameObject* marker = hit->gameObject();
    // The lanes' start markers: "LeftStart" is team A's end, "RightStart" team B's.
    Team team = marker->name().starts_with("L") ? Team::A : Team::B;
    engine::Transform* parent = marker->transform()->parent();
    Road* road = parent ? parent->gameObject()->GetComponent<Road>() : nullptr;
    if (!road) return;
    Horse* horse = road->GetHorse(team);
    if (!horse) return;
    cacheDesc = horse->GetComponent<HorseDesc>();
    if (HorseDesc* desc = cacheDesc.get()) desc->EnableDesc();
}
