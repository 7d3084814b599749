/*
 * Takes the player from a menu button to a match in two stages. Each mode button ends in
 * ChooseMode, which records the choice and starts an animation. The scene is loaded later, when
 * that animation's event reaches OnAnimationEvent with the name of a load method. The services
 * looked up in Start have to be there before a button is pressed.
 */
#include "frontend/MenuLogic.h"

#include "services/ServiceLocator.h"

void MenuLogic::Awake() {
    animator = GetComponent<engine::Animator>();
}

void MenuLogic::Start() {
    sceneController = Services::ServiceLocator::Get<Services::SceneController>();
    _modeConfig = Services::ServiceLocator::Get<Cores::PlayModeConfig>();
}

void MenuLogic::StartButtonOnClick() {
    ChooseMode(false, AI::AIMode::Easy, false, "MenuAnim");
}

void MenuLogic::ChooseAIModeOnClick(AI::AIMode aiMode) {
    ChooseMode(true, aiMode, false, "MenuAnim");
}

void MenuLogic::RandomButton() {
    ChooseMode(true, AI::AIMode::Easy, true, "MenuAnimToRandomMode");
}

void MenuLogic::ChooseMode(bool ifAI, AI::AIMode aiMode, bool ifRandom, const char* animState) {
    HideObjs();
    // Recorded before the animation starts, since the animation's event is what leaves this scene.
    if (Cores::PlayModeConfig* config = _modeConfig.get())
        config->SetPlayModeConfig(ifAI, aiMode, ifRandom);
    if (engine::Animator* anim = animator.get()) anim->Play(animState);
}

void MenuLogic::Toggle(engine::GameObject* panel) {
    // Judged by what is really visible: a panel switched on under an inactive parent counts as
    // hidden, so it is set active, not switched off.
    if (panel) panel->SetActive(!panel->activeInHierarchy());
}

void MenuLogic::OpenAIModePanel() {
    Toggle(AIModePanel.get());
}

void MenuLogic::OpenHelpPanel() {
    Toggle(HelpPanel.get());
}

void MenuLogic::LoadPlayerScene() {
    if (Services::SceneController* controller = sceneController.get())
        controller->LoadScene(kPlayerScene, engine::LoadSceneMode::Single);
}

void MenuLogic::LoadRandomScene() {
    if (Services::SceneController* controller = sceneController.get())
        controller->LoadScene(kRandomScene, engine::LoadSceneMode::Single);
}

void MenuLogic::HideObjs() {
    for (auto& obj : objsToHide)
        if (engine::GameObject* g = obj.get()) g->SetActive(false);
}

bool MenuLogic::OnAnimationEvent(std::string_view function) {
    if (function == "LoadPlayerScene") {
        LoadPlayerScene();
        return true;
    }
    if (function == "LoadRandomScene") {
        LoadRandomScene();
        return true;
    }
    // Any other name is reported as not handled.
    return false;
}
