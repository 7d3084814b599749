/*
 * Turns the public load requests into a build index plus this service's settings and passes them
 * to the core, which runs the load and calls back into BeforeLoadScene and AfterLoadScene to raise
 * the bus events.
 */
#include "services/SceneController.h"

#include "engine/GameObject.h"
#include "services/SceneControllerUtility.h"

namespace Services {

SceneController::SceneController()
    : core(this, engine::Callback<int>(this, &SceneController::BeforeLoadScene),
           engine::Callback<int>(this, &SceneController::AfterLoadScene)) {
    MarkOther(&SceneController::eventSystem);
}

void SceneController::Awake() {
    Service::Awake();
    // The load routine runs on this object, so it must survive a Single load to reach its
    // AfterLoadScene step.
    engine::GameObject::KeepAcrossLoads(gameObject());
}

bool SceneController::InGame() {
    return SceneControllerUtility::SceneIndex() == 2;
}

void SceneController::AddAsyncLoadScene(engine::Callback<LoadOperationPtr> callBack) {
    core.AddAsyncLoadScene(std::move(callBack));
}

void SceneController::RemoveAsyncLoadScene(const engine::Callback<LoadOperationPtr>& callBack) {
    core.RemoveAsyncLoadScene(callBack);
}

void SceneController::LoadScene(int index, engine::LoadSceneMode mode) {
    // The flags are read at the call, so changing them later affects only later loads; needConfirm
    // has no effect when async is false.
    core.LoadScene(index, mode, async, needConfirm);
}

void SceneController::LoadScene(std::string_view name, engine::LoadSceneMode mode) {
    LoadScene(SceneControllerUtility::ToSceneIndex(name), mode);
}

void SceneController::LoadNextScene(engine::LoadSceneMode mode) {
    // From index 1 this asks for 2. From the last scene the engine refuses the index, but
    // BeforeLoadScene has already been raised by then.
    LoadScene(SceneControllerUtility::SceneIndex() + 1, mode);
}

void SceneController::Quit() {
    core.Quit();
}

void SceneController::BeforeLoadScene(int index) {
    // Without a bus the event is skipped and the load goes on.
    if (EventSystem* bus = eventSystem.get()) bus->Invoke(EEvent::BeforeLoadScene, index);
}

void SceneController::AfterLoadScene(int index) {
    if (EventSystem* bus = eventSystem.get()) bus->Invoke(EEvent::AfterLoadScene, index);
}

}  // namespace Services
