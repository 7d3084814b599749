#include "frontend/EndButton.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "services/ServiceLocator.h"

void EndButton::Start() {
    sceneController = Services::ServiceLocator::Get<Services::SceneController>();
    _eventSystem = Services::ServiceLocator::Get<Services::EventSystem>();
}

void EndButton::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Vec2 screen = engine::Input::mousePosition();
    engine::Vec3 world =
        engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, kBoardDepth});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    if (hit && hit->gameObject() == gameObject()) ReturnMenu();
}

void EndButton::ReturnMenu() {
    Services::SceneController* controller = sceneController.get();
    // Already on the way back (the controller goes at the end of the first touch's frame).
    if (!controller) return;
    controller->LoadScene(kMenuScene, engine::LoadSceneMode::Single);
    controller->DestroySelf();
    if (Services::EventSystem* bus = _eventSystem.get()) bus->DestroySelf();
}
