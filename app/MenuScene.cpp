#include "app/MenuScene.h"

#include <string>
#include <vector>

#include "app/SceneServices.h"
#include "battle/PlayModeConfig.h"
#include "engine/Animator.h"
#include "frontend/HelpPanel.h"
#include "frontend/MenuLogic.h"
#include "frontend/SoundControl.h"
#include "frontend/Widgets.h"
#include "services/SceneController.h"
#include "services/ServiceLocator.h"

namespace fivelanes {
namespace {

using engine::Vec2;
using Prop = engine::AnimationTrack::Property;
constexpr Vec2 kCentre{0.5f, 0.5f};
// Buttons a finger finds on a phone: 44 points at a 390-point screen height is 122 pixels here.
constexpr Vec2 kButtonSize{380, 124};
constexpr float kTitleY = 290;

// The services the menu brings: the ones a finished match leaves behind are gone by now, and
// the ones kept for the whole run (play mode, sound) destroy these copies if they exist.
void BuildServices() {
    BuildMainCamera();
    BuildSceneController();
    engine::GameObject::Create("PlayModeConfig")->AddComponent<Cores::PlayModeConfig>();
    BuildSoundService();
}

// A handler of the menu's logic as a button's click action.
std::function<void()> Call(engine::Ref<MenuLogic> logic, void (MenuLogic::*handler)()) {
    return [logic, handler] {
        if (MenuLogic* l = logic.get()) (l->*handler)();
    };
}

engine::GameObject* BuildTitle(engine::Transform* canvas) {
    engine::GameObject* title = widgets::Rect("Title", canvas, kCentre, {0, kTitleY}, {1100, 275});
    widgets::Picture(title, "Title");
    widgets::Label(widgets::Rect("Text", title->transform(), kCentre, {0, 18}, {760, 130}),
                   "五路争锋", 92, widgets::kPaper);
    widgets::Label(widgets::Rect("Subtitle", canvas, kCentre, {0, kTitleY - 158}, {900, 50}),
                   "买马 · 布阵 · 五路齐发", 34, widgets::kInk);
    return title;
}

// A button of the menu and the handler it calls.
struct MenuEntry {
    const char* name;
    const char* caption;
    void (MenuLogic::*handler)();
};

// A column of buttons under `parent`, the first at `y`, each `dy` below the one before.
template <std::size_t N>
void ButtonColumn(engine::Transform* parent, const MenuEntry (&entries)[N], float y, float dy,
                  Vec2 size, float fontSize, engine::Ref<MenuLogic> logic) {
    for (const MenuEntry& e : entries) {
        widgets::MakeButton(e.name, parent, kCentre, {0, y}, size, "Button", e.caption, fontSize,
                            Call(logic, e.handler));
        y -= dy;
    }
}

engine::GameObject* BuildModeButtons(engine::Transform* canvas, engine::Ref<MenuLogic> logic) {
    engine::GameObject* group = widgets::Fill("Buttons", canvas);
    const MenuEntry entries[] = {
        {"StartButton", "双人对战", &MenuLogic::StartButtonOnClick},
        {"AIButton", "人机对战", &MenuLogic::OpenAIModePanel},
        {"RandomButton", "随机模式", &MenuLogic::RandomButton},
        {"HelpButton", "游戏帮助", &MenuLogic::OpenHelpPanel},
    };
    ButtonColumn(group->transform(), entries, 20, 142, kButtonSize, 44, logic);
    return group;
}

engine::GameObject* BuildAIModePanel(engine::Transform* canvas, engine::Ref<MenuLogic> logic) {
    engine::GameObject* panel =
        widgets::Rect("AIModePanel", canvas, kCentre, {470, -150}, {400, 700});
    widgets::OpaquePanel(panel);
    widgets::Label(widgets::Rect("Caption", panel->transform(), kCentre, {0, 290}, {360, 70}),
                   "选择难度", 40, widgets::kGold);
    const MenuEntry levels[] = {
        {"EasyButton", "简单", &MenuLogic::EasyButton},
        {"NormalButton", "普通", &MenuLogic::NormalButton},
        {"HardButton", "困难", &MenuLogic::HardButton},
        {"ExtremeHardButton", "极难", &MenuLogic::ExtremeHardButton},
    };
    ButtonColumn(panel->transform(), levels, 170, 136, {300, 124}, 40, logic);
    panel->SetActive(false);
    return panel;
}

// "MenuAnim": the title flies up and fades while the screen darkens. "MenuAnimToRandomMode":
// the title swells and fades under a darkening screen. Each ends by loading its match scene.
void AddTransitions(engine::Animator* animator) {
    const float len = 0.8f;
    engine::AnimationTrack curtainOn{"Curtain", Prop::Active, {{0, 1}}};
    engine::AnimationTrack curtainFade{"Curtain", Prop::Alpha, {{0, 0}, {len, 1}}};
    engine::AnimationTrack titleFade{"Title", Prop::Alpha, {{0, 1}, {len * 0.75f, 0}}};
    engine::AnimationTrack subtitleOff{"Subtitle", Prop::Active, {{0, 0}}};

    engine::AnimationClip toMatch;
    toMatch.length = len;
    toMatch.tracks = {curtainOn,
                      curtainFade,
                      titleFade,
                      subtitleOff,
                      {"Title", Prop::PositionY, {{0, kTitleY}, {len, kTitleY + 420}}}};
    toMatch.endFunction = "LoadPlayerScene";
    animator->AddState("MenuAnim", toMatch);

    engine::AnimationClip toRandom;
    toRandom.length = len;
    toRandom.tracks = {curtainOn,
                       curtainFade,
                       titleFade,
                       subtitleOff,
                       {"Title", Prop::ScaleX, {{0, 1}, {len, 1.8f}}},
                       {"Title", Prop::ScaleY, {{0, 1}, {len, 1.8f}}}};
    toRandom.endFunction = "LoadRandomScene";
    animator->AddState("MenuAnimToRandomMode", toRandom);
}

// A desktop window is left through the menu; a phone or a browser tab has its own way out, so
// there the button is built but stays hidden (the scene holds the same objects everywhere, and
// a scripted run prints the same counts in a browser as on the desktop).
void BuildQuitButton(engine::Transform* canvas) {
    engine::Button* quit = widgets::MakeButton(
        "QuitButton", canvas, {0, 0}, {166, 90}, {260, 124}, "Button", "退出游戏", 40, [] {
            if (auto* controller = Services::ServiceLocator::TryGet<Services::SceneController>())
                controller->Quit();
        });
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    constexpr bool kLeavesThroughTheMenu = false;
#else
    constexpr bool kLeavesThroughTheMenu = true;
#endif
    quit->gameObject()->SetActive(kLeavesThroughTheMenu);
}

}  // namespace

void BuildMenuScene(engine::Scene& /*scene*/) {
    BuildServices();

    engine::GameObject* canvas = widgets::OverlayCanvas("MenuCanvas", 0);
    engine::Transform* root = canvas->transform();
    auto* animator = canvas->AddComponent<engine::Animator>();
    auto* logic = canvas->AddComponent<MenuLogic>();
    engine::Ref<MenuLogic> ref(logic);
    AddTransitions(animator);

    widgets::Picture(widgets::Fill("Background", root), "MenuBackground");
    BuildTitle(root);
    engine::GameObject* buttons = BuildModeButtons(root, ref);
    widgets::SoundControl(root, {1, 1}, {-36, -36});
    BuildQuitButton(root);
    engine::GameObject* aiPanel = BuildAIModePanel(root, ref);
    engine::GameObject* helpPanel = BuildHelpPanel(root, [ref] {
        if (MenuLogic* l = ref.get()) l->OpenHelpPanel();
    });
    engine::GameObject* curtain = widgets::Fill("Curtain", root);
    widgets::Picture(curtain, "", {0.02f, 0.02f, 0.05f, 0});
    curtain->SetActive(false);

    logic->AIModePanel = aiPanel;
    logic->HelpPanel = helpPanel;
    logic->objsToHide = {buttons, aiPanel, helpPanel};
}

}  // namespace fivelanes
