#pragma once
// Runs a scene load as a stepped routine on its controller: announce, load (asynchronously:
// hand the operation to the AsyncLoadScene listeners and wait for it), wait one frame, announce.
#include <memory>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "services/LoadSceneProcess.h"

namespace Services {

using LoadOperationPtr = std::shared_ptr<engine::LoadOperation>;

class SceneControllerCore {
  public:
    // Receives the operation right after an asynchronous load started; may allow activation.
    engine::CallbackList<LoadOperationPtr> AsyncLoadScene;
    engine::CallbackList<int> BeforeLoadScene;
    engine::CallbackList<int> AfterLoadScene;
    // The behaviour the load routines run on; they end with it.
    engine::Ref<engine::Behaviour> mono;

    SceneControllerCore(engine::Behaviour* mono, engine::Callback<int> beforeLoadScene,
                        engine::Callback<int> afterLoadScene);

    void AddAsyncLoadScene(engine::Callback<LoadOperationPtr> callBack);
    void RemoveAsyncLoadScene(const engine::Callback<LoadOperationPtr>& callBack);
    void AddBeforeLoadScene(engine::Callback<int> callBack);
    void RemoveBeforeLoadScene(const engine::Callback<int>& callBack);
    void AddAfterLoadScene(engine::Callback<int> callBack);
    void RemoveAfterLoadScene(const engine::Callback<int>& callBack);

    void LoadScene(int index, engine::LoadSceneMode mode, bool async, bool confirm);
    // Starts the load routine; its first step (BeforeLoadScene, the load request) runs at once.
    void StartLoadScene(LoadSceneProcess process);
    void Quit();

  private:
    engine::Routine LoadScene_(LoadSceneProcess process);
};

}  // namespace Services
