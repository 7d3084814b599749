/*
 * Builds three scene objects, each by creating a named GameObject, attaching its components and
 * then setting fields on the pointers AddComponent gives back. The functions share no state and
 * return nothing.
 */
#include "app/SceneServices.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "frontend/BGM.h"
#include "services/EventSystem.h"
#include "services/SceneController.h"

namespace fivelanes {

void BuildMainCamera() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->transform()->SetLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
}

void BuildSceneController() {
    engine::GameObject* control = engine::GameObject::Create("SceneController");
    control->AddComponent<Services::EventSystem>();
    auto* controller = control->AddComponent<Services::SceneController>();
    controller->async = false;
    controller->needConfirm = false;
}

void BuildSoundService() {
    engine::GameObject* sound = engine::GameObject::Create("BGM");
    auto* win = sound->AddComponent<engine::AudioSource>();
    win->clip = engine::Resources::LoadSound("endwin");
    // The audio source is attached first because BGM is handed its pointer; both components sit on
    // the one object.
    sound->AddComponent<BGM>()->win = win;
}

}  // namespace fivelanes
