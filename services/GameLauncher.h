#pragma once
// The component of a launcher scene: one second after the scene starts it loads the scene that
// follows it in the build list. Variants:
//   needConfirm false                       - the next scene replaces the launcher once loaded;
//   needConfirm true, needKeyConfirm true   - the progress bar follows the load, then the
//                                             reminder shows and a new key press switches;
//   needConfirm true, needKeyConfirm false  - the scene controller's own needConfirm decides.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "services/SceneController.h"

namespace Services {

class GameLauncher : public engine::Behaviour {
  public:
    bool needConfirm = false;
    bool needKeyConfirm = false;
    engine::Ref<engine::Slider> progressSlider;
    // Inactive in the layout; activated when the load is ready for the key press.
    engine::Ref<engine::Text> reminderText;
    engine::Ref<SceneController> sceneController;

    void StartGame();
    void ForceAllowSceneActivation(LoadOperationPtr operation);
    void OnLoadingScene(LoadOperationPtr operation);

  protected:
    void Start() override;

  private:
    engine::Routine WaitingLoadingScene(LoadOperationPtr operation);
    void SetProgress(float value);
};

}  // namespace Services
