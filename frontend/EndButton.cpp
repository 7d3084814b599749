#include "frontend/EndButton.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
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
    // Already on the way back: one touch loads the menu once.
    if (returning) return;
    returning = true;
    Services::SceneController* controller = sceneController.get();
    if (!controller) {
        // The scene was opened on its own, without a match: the engine loads the menu.
        engine::SceneManager::LoadScene(kMenuScene, engine::LoadSceneMode::Single);
        return;
    }
    controller->LoadScene(kMenuScene, engine::LoadSceneMode::Single);
    controller->DestroySelf();
    if (Services::EventSystem* bus = _eventSystem.get()) bus->DestroySelf();
}
