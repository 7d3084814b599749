#pragma once
// EndButton: the end scene's touch target back to the menu. Only the frame in which the primary
// button goes down counts, and only on this object's own collider.
#include "engine/Component.h"
#include "engine/Object.h"
#include "services/EventSystem.h"
#include "services/SceneController.h"

class EndButton : public engine::Behaviour {
  public:
    // Build index of the main menu.
    static constexpr int kMenuScene = 0;
    // Depth of the board plane in front of the camera.
    static constexpr float kBoardDepth = 10;

    engine::Ref<Services::SceneController> sceneController;
    engine::Ref<Services::EventSystem> _eventSystem;

    // Loads the menu and destroys the kept scene controller and event bus (the menu brings its
    // own). Without a scene controller (the scene opened on its own) the engine loads the menu.
    void ReturnMenu();

  protected:
    void Start() override;
    void Update() override;

  private:
    bool returning = false;
};
