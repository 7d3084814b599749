/*
 * Waits a second, then asks the scene controller for the next scene. When the launcher handles
 * activation itself, it first registers a listener that takes the load operation, removes itself
 * and either allows activation at once or starts a routine that drives the progress bar and waits
 * for a key.
 */
#include "services/GameLauncher.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "services/ServiceLocator.h"

namespace Services {

void GameLauncher::Start() {
    sceneController = ServiceLocator::Get<SceneController>();
    Invoke(&GameLauncher::StartGame, 1.0);
}

void GameLauncher::StartGame() {
    SceneController* controller = sceneController.get();
    if (!controller) return;  // the locator has already warned
    if (!needConfirm) {
        controller->AddAsyncLoadScene(
            engine::Callback<LoadOperationPtr>(this, &GameLauncher::ForceAllowSceneActivation));
    } else if (needKeyConfirm) {
        controller->AddAsyncLoadScene(
            engine::Callback<LoadOperationPtr>(this, &GameLauncher::OnLoadingScene));
    }
    // This comes after the registration because an asynchronous load hands out its operation
    // within this call; a listener added later would miss it.
    controller->LoadNextScene(engine::LoadSceneMode::Single);
}

void GameLauncher::ForceAllowSceneActivation(LoadOperationPtr operation) {
    operation->SetAllowSceneActivation(true);
    // The controller outlives this scene, so a listener left registered would be called again for
    // later loads. A newly built equal callback is enough to remove it.
    if (SceneController* controller = sceneController.get())
        controller->RemoveAsyncLoadScene(
            engine::Callback<LoadOperationPtr>(this, &GameLauncher::ForceAllowSceneActivation));
}

void GameLauncher::OnLoadingScene(LoadOperationPtr operation) {
    StartRoutine(WaitingLoadingScene(operation));
    if (SceneController* controller = sceneController.get())
        controller->RemoveAsyncLoadScene(
            engine::Callback<LoadOperationPtr>(this, &GameLauncher::OnLoadingScene));
}

void GameLauncher::SetProgress(float value) {
    // The bar is optional: without a slider the load and the key press still work.
    if (engine::Slider* slider = progressSlider.get()) slider->SetValue(value);
}

engine::Routine GameLauncher::WaitingLoadingScene(LoadOperationPtr operation) {
    SetProgress(operation->progress());
    co_await engine::NextFrame{};
    // From 0.9 on the load counts as ready although activation is still held back: 0.89 keeps
    // waiting, 0.9 leaves the loop and the bar jumps to 1.
    while (operation->progress() < 0.9f) {
        SetProgress(operation->progress());
        co_await engine::NextFrame{};
    }
    SetProgress(1);
    if (engine::Text* reminder = reminderText.get()) reminder->gameObject()->SetActive(true);
    // Only a key or button that goes down from now on counts; one held from before does not.
    while (!engine::Input::anyKeyDown()) co_await engine::NextFrame{};
    operation->SetAllowSceneActivation(true);
}

}  // namespace Services
