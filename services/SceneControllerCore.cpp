#include "services/SceneControllerCore.h"

#include "engine/Time.h"

namespace Services {

SceneControllerCore::SceneControllerCore(engine::Behaviour* mono,
                                         engine::Callback<int> beforeLoadScene,
                                         engine::Callback<int> afterLoadScene)
    : mono(mono) {
    BeforeLoadScene.Add(std::move(beforeLoadScene));
    AfterLoadScene.Add(std::move(afterLoadScene));
}

void SceneControllerCore::AddAsyncLoadScene(engine::Callback<LoadOperationPtr> callBack) {
    AsyncLoadScene.Add(std::move(callBack));
}
void SceneControllerCore::RemoveAsyncLoadScene(const engine::Callback<LoadOperationPtr>& callBack) {
    AsyncLoadScene.Remove(callBack);
}
void SceneControllerCore::AddBeforeLoadScene(engine::Callback<int> callBack) {
    BeforeLoadScene.Add(std::move(callBack));
}
void SceneControllerCore::RemoveBeforeLoadScene(const engine::Callback<int>& callBack) {
    BeforeLoadScene.Remove(callBack);
}
void SceneControllerCore::AddAfterLoadScene(engine::Callback<int> callBack) {
    AfterLoadScene.Add(std::move(callBack));
}
void SceneControllerCore::RemoveAfterLoadScene(const engine::Callback<int>& callBack) {
    AfterLoadScene.Remove(callBack);
}

void SceneControllerCore::LoadScene(int index, engine::LoadSceneMode mode, bool async,
                                    bool confirm) {
    StartLoadScene(LoadSceneProcess{index, mode, async, confirm});
}

void SceneControllerCore::StartLoadScene(LoadSceneProcess process) {
    if (engine::Behaviour* host = mono.get()) host->StartRoutine(LoadScene_(process));
}

void SceneControllerCore::Quit() {
    engine::SceneManager::Quit();
}

engine::Routine SceneControllerCore::LoadScene_(LoadSceneProcess process) {
    BeforeLoadScene.Invoke(process.index);
    if (process.async) {
        LoadOperationPtr operation =
            engine::SceneManager::LoadSceneAsync(process.index, process.mode);
        // The engine refused the index (and said so): nothing was loaded, nothing to announce.
        if (!operation) co_return;
        operation->SetAllowSceneActivation(!process.needConfirm);
        AsyncLoadScene.Invoke(operation);
        co_await engine::WaitFor(operation);
        co_await engine::NextFrame{};
    } else {
        const long switches = engine::SceneManager::sceneSwitchCount();
        // An index outside the build list, or an additive load, is refused by the engine (with
        // its error).
        if (!engine::SceneManager::LoadScene(process.index, process.mode)) co_return;
        // The switch happens at the end of the frame; wait for the first frame of the new scene.
        co_await engine::WaitUntil(
            [switches] { return engine::SceneManager::sceneSwitchCount() != switches; });
    }
    AfterLoadScene.Invoke(process.index);
}

}  // namespace Services
