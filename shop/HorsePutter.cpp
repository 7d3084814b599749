#include "shop/HorsePutter.h"

#include "battle/GameCore.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"

namespace Shop {

void HorsePutter::SetHorse(Horse* horse) {
    cacheHorse = horse;
    if (!horse) return;
    cacheScale = horse->transform()->localScale();
    horse->transform()->SetLocalScale({0, 0, 0});
}

Horse* HorsePutter::HeldHorse() const {
    Horse* horse = cacheHorse.get();
    if (!horse || horse->destroyed() || horse->gameObject()->destroyed()) return nullptr;
    return horse;
}

void HorsePutter::Update() {
    Horse* horse = HeldHorse();
    if (!horse) return;
    engine::Vec2 mouse = engine::Input::mousePosition();
    engine::Vec3 world = engine::Camera::main()->ScreenToWorldPoint({mouse.x, mouse.y, 10});
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    if (!hit) return;
    const std::string& name = hit->gameObject()->name();
    // A side may only choose its own end: team A the "LeftStart" markers, team B "RightStart".
    if (horse->horseTeam == Team::A && name.starts_with('R')) return;
    if (horse->horseTeam == Team::B && name.starts_with('L')) return;
    engine::Transform* parent = hit->transform()->parent();
    Road* road = parent ? parent->gameObject()->GetComponent<Road>() : nullptr;
    if (!road) return;
    // The lane passes the turn inside SetHorse; the next side's (and the computer's nested)
    // turns run before the scale is restored.
    if (road->SetHorse(horse)) {
        GameCore::RecordMove({MatchMove::Kind::Placed, EHorse::None, road->num()});
        horse->transform()->SetLocalScale(cacheScale);
        cacheHorse = nullptr;
    }
}

}  // namespace Shop
