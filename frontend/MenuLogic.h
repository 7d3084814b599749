#pragma once
// MenuLogic: the main menu's component. A mode button records the choice in the play-mode
// record, hides the menu's widgets and plays a transition animation whose end loads the match
// scene: 1 for two players or against the computer, 2 for the random mode.
#include <string_view>
#include <vector>

#include "ai/AIConfig.h"
#include "battle/PlayModeConfig.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "services/SceneController.h"

class MenuLogic : public engine::Behaviour {
  public:
    // Build indices of the scenes the menu leads to.
    static constexpr int kPlayerScene = 1;
    static constexpr int kRandomScene = 2;

    engine::Ref<engine::GameObject> AIModePanel;
    engine::Ref<engine::GameObject> HelpPanel;
    // The menu's objects hidden once a mode is chosen.
    std::vector<engine::Ref<engine::GameObject>> objsToHide;
    engine::Ref<Services::SceneController> sceneController;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Cores::PlayModeConfig> _modeConfig;

    // Two players at one device.
    void StartButtonOnClick();
    void OpenAIModePanel();
    void OpenHelpPanel();
    void EasyButton() { ChooseAIModeOnClick(AI::AIMode::Easy); }
    void NormalButton() { ChooseAIModeOnClick(AI::AIMode::Normal); }
    void HardButton() { ChooseAIModeOnClick(AI::AIMode::Hard); }
    void ExtremeHardButton() { ChooseAIModeOnClick(AI::AIMode::ExtremeHard); }
    // Against the computer at `aiMode`.
    void ChooseAIModeOnClick(AI::AIMode aiMode);
    // The random mode against the computer.
    void RandomButton();
    void LoadPlayerScene();
    void LoadRandomScene();
    void HideObjs();

    // The transition animations end by naming LoadPlayerScene or LoadRandomScene.
    bool OnAnimationEvent(std::string_view function) override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ChooseMode(bool ifAI, AI::AIMode aiMode, bool ifRandom, const char* animState);
    static void Toggle(engine::GameObject* panel);
};
