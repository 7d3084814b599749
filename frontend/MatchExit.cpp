/*
 * Asks the controller for the new scene first and destroys it only afterwards, because the load
 * goes through it.
 */
#include "frontend/MatchExit.h"

#include "battle/GameCore.h"
#include "services/EventSystem.h"
#include "services/SceneController.h"
#include "services/ServiceLocator.h"

namespace frontend {

bool LeaveMatch(int scene) {
    using Services::ServiceLocator;
    auto* controller = ServiceLocator::Get<Services::SceneController>();
    if (!controller) return false;
    controller->LoadScene(scene, engine::LoadSceneMode::Single);
    // The core may be absent, and the rest is still let go.
    if (auto* core = ServiceLocator::TryGet<GameCore>()) core->DestroySelf();
    controller->DestroySelf();
    if (auto* bus = ServiceLocator::Get<Services::EventSystem>()) bus->DestroySelf();
    return true;
}

}  // namespace frontend
