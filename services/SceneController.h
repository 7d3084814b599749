#pragma once
// The service every scene change goes through. It loads by build index or by name, synchronously
// or asynchronously (optionally held back until a listener allows it), raises BeforeLoadScene at
// once and AfterLoadScene one frame after the load on the event bus, and keeps its object across
// scene loads (put the event bus on the same object so that it survives with it).
#include <string_view>

#include "engine/SceneManager.h"
#include "services/EventSystem.h"
#include "services/SceneControllerCore.h"
#include "services/Service.h"

namespace Services {

class SceneController : public Service {
  public:
    engine::Ref<EventSystem> eventSystem;  // injected
    SceneControllerCore core;
    // Every load is asynchronous when true.
    bool async = true;
    // Every asynchronous load waits for an AsyncLoadScene listener to allow it when true.
    bool needConfirm = true;

    SceneController();

    // True while the random-mode match (build index 2) is the active scene.
    static bool InGame();

    void AddAsyncLoadScene(engine::Callback<LoadOperationPtr> callBack);
    void RemoveAsyncLoadScene(const engine::Callback<LoadOperationPtr>& callBack);

    void LoadScene(int index, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    void LoadScene(std::string_view name,
                   engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    void LoadNextScene(engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    void Quit();

    // Raise the scene events on the bus.
    void BeforeLoadScene(int index);
    void AfterLoadScene(int index);

  protected:
    void Awake() override;
};

}  // namespace Services
