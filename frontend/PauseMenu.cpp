/*
 * Keeps the overlay in step with the manager's pause state. Keys and resume requests go to the
 * manager alone, and the overlay follows when its events call back. Restart and Quit leave through
 * LeaveMatch instead.
 */
#include "frontend/PauseMenu.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "frontend/MatchExit.h"

void PauseMenu::Start() {
    if (GameManager* m = manager.get()) {
        m->OnPause.Add(engine::Callback<>(this, &PauseMenu::OnPaused));
        m->OnResume.Add(engine::Callback<>(this, &PauseMenu::OnResumed));
        // The events tell only of later changes, so a pause already in force is read from the
        // flag.
        Show(m->ifPause);
    } else {
        Show(false);
    }
}

void PauseMenu::OnDestroy() {
    if (GameManager* m = manager.get()) {
        // Removal needs the same object and method pair that Start added.
        m->OnPause.Remove(engine::Callback<>(this, &PauseMenu::OnPaused));
        m->OnResume.Remove(engine::Callback<>(this, &PauseMenu::OnResumed));
    }
}

bool PauseMenu::shown() const {
    const engine::GameObject* o = overlay.get();
    return o && o->activeSelf();
}

void PauseMenu::Show(bool on) {
    if (engine::GameObject* o = overlay.get()) o->SetActive(on);
}

void PauseMenu::Update() {
    if (!engine::Input::anyKeyDown()) return;
    for (const char* key : kKeys)
        if (engine::Input::GetKeyDown(key)) {
            Toggle();
            // One toggle a frame: with both keys down at once, a second would undo the first.
            return;
        }
}

void PauseMenu::Toggle() {
    if (GameManager* m = manager.get()) m->PauseButton();
}

void PauseMenu::Resume() {
    if (GameManager* m = manager.get()) m->GameResume();
}

void PauseMenu::Restart() {
    engine::Scene* scene = engine::SceneManager::activeScene();
    int index = scene ? scene->buildIndex() : frontend::kMatchScene;
    // Every index but the random scene's restarts the match scene, and so does having no active
    // scene.
    frontend::LeaveMatch(index == frontend::kRandomScene ? frontend::kRandomScene
                                                         : frontend::kMatchScene);
}

void PauseMenu::Quit() {
    frontend::LeaveMatch(frontend::kMenuScene);
}
