// The launcher scene: one second, then the next scene, in its three variants; the key-confirm
// variant shows the progress and waits for a new key press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Graphic.h"
#include "services/EventSystem.h"
#include "services/GameLauncher.h"
#include "services/SceneController.h"
#include "services/SceneControllerUtility.h"
#include "services/ServiceLocator.h"

namespace {

using Services::GameLauncher;
using Services::SceneControllerUtility;

// The first two flags go to the launcher, the third to the scene controller. The tests fill them
// by position, so the order of the fields matters.
struct Variant {
    bool needConfirm;
    bool needKeyConfirm;
    bool controllerNeedConfirm;
};

// 0: the launcher scene with the scene services; 1: the menu it starts.
void UseLauncherBuildList(engine::World& world, Variant v) {
    // The scene builder captures the variant by value, since the build list outlives this call.
    world.SetBuildList({
        {"Launcher", "Scenes/Launcher.scene",
         [v](engine::Scene&) {
             auto* services = engine::GameObject::Create("SceneServices");
             services->AddComponent<Services::EventSystem>();
             auto* controller = services->AddComponent<Services::SceneController>();
             controller->async = true;
             controller->needConfirm = v.controllerNeedConfirm;

             auto* launcher = engine::GameObject::Create("Launcher")->AddComponent<GameLauncher>();
             launcher->needConfirm = v.needConfirm;
             launcher->needKeyConfirm = v.needKeyConfirm;
             launcher->progressSlider =
                 engine::GameObject::Create("Progress")->AddComponent<engine::Slider>();
             auto* reminder = engine::GameObject::Create("Reminder");
             launcher->reminderText = reminder->AddComponent<engine::Text>();
             // Has to start inactive: the tests take its activation as the sign that the load is
             // ready for a key.
             reminder->SetActive(false);
         }},
        {"Menu", "Scenes/Menu.scene", {}},
    });
    // Builds the launcher scene at once, so tests can find its objects before running a frame.
    world.LoadSceneNow(0);
}

bool InMenu() {
    return SceneControllerUtility::SceneIndex() == 1;
}

// The listeners left on the kept controller's AsyncLoadScene.
std::size_t AsyncListeners() {
    // A missing controller also counts as zero listeners.
    auto* controller = Services::ServiceLocator::Get<Services::SceneController>();
    return controller ? controller->core.AsyncLoadScene.Size() : 0;
}

struct Launcher : ::testing::Test {
    engine::headless::HeadlessRunner runner;
};

TEST(LauncherVariants, WithoutConfirmationTheMenuFollowsTheLoadAfterOneSecond) {
    // Two ways to go without confirmation: the launcher does not ask for it, or it leaves it to a
    // controller that does not hold loads.
    for (Variant v : {Variant{false, false, true}, Variant{true, false, false}}) {
        engine::headless::HeadlessRunner run;
        UseLauncherBuildList(run.world(), v);
        // Just short of the one second, so the launcher scene must still be the active one.
        run.RunSeconds(0.99);
        ASSERT_EQ(SceneControllerUtility::SceneIndex(), 0);
        EXPECT_TRUE(run.RunUntil([&] { return InMenu(); }, 10))
            << "needConfirm " << v.needConfirm << ", controller's " << v.controllerNeedConfirm;
        EXPECT_EQ(AsyncListeners(), 0u) << "the launcher removed its listener";
    }
}

TEST_F(Launcher, WithConfirmationLeftToAHoldingControllerTheLoadNeverActivates) {
    UseLauncherBuildList(runner.world(), {true, false, true});
    // Well past the one-second wait. The controller holds the activation and nothing here releases
    // it, so scene 0 stays.
    runner.RunSeconds(5);
    EXPECT_EQ(SceneControllerUtility::SceneIndex(), 0);
}

TEST_F(Launcher, KeyConfirmShowsTheProgressAndSwitchesOnlyOnANewKeyPress) {
    UseLauncherBuildList(runner.world(), {true, true, true});
    auto* launcher = engine::GameObject::Find("Launcher")->GetComponent<GameLauncher>();
    engine::Ref<engine::Slider> slider = launcher->progressSlider;
    engine::Ref<engine::Text> reminder = launcher->reminderText;
    runner.PressKey("Space");  // held from before the load and never released
    runner.Frame();

    std::vector<float> progress;
    // The condition doubles as a recorder: it notes the slider whenever its value changes and ends
    // the run once the reminder is active. The assertion also fails if the reminder never appears.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            if (progress.empty() || progress.back() != slider->value())
                progress.push_back(slider->value());
            return reminder->gameObject()->activeSelf();
        },
        200));
    // The last value is 1.0 although a held load itself stops at 0.9: the launcher shows a load
    // that is ready as full.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.6f, 1.0f}));

    runner.PressKey("Space");  // a repeat of the held key is no new press
    runner.Frames(30);
    EXPECT_EQ(SceneControllerUtility::SceneIndex(), 0);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);

    // Space is still held at this point. Return was not down before, so it counts as a new press
    // and lets the menu in.
    runner.PressKey("Return");
    EXPECT_TRUE(runner.RunUntil([&] { return InMenu(); }, 5));
    EXPECT_EQ(AsyncListeners(), 0u) << "the launcher removed its listener";
}

// The progress routine waits one frame before it looks at the load: a load already waiting for
// activation shows the reminder in the next frame, not at once.
TEST_F(Launcher, KeyConfirmWaitsAFrameEvenForALoadAlreadyReady) {
    UseLauncherBuildList(runner.world(), {true, true, true});
    auto* launcher = engine::GameObject::Find("Launcher")->GetComponent<GameLauncher>();
    // A load started here, past the controller, and held at 0.9 so that it is already waiting when
    // the launcher receives it.
    auto op = engine::SceneManager::LoadSceneAsync(1);
    op->SetAllowSceneActivation(false);
    ASSERT_TRUE(runner.RunUntil([&] { return op->progress() >= 0.9f; }, 10));
    // After one second the launcher would start a load of its own, and the slider and reminder
    // could no longer be put down to the operation passed in below.
    ASSERT_LT(engine::Time::time(), 1.0) << "before the launcher's own load";
    // The call itself puts the raw progress of 0.9 on the slider. Only the next frame turns it
    // into 1.0 and shows the reminder.
    launcher->OnLoadingScene(op);
    EXPECT_FLOAT_EQ(launcher->progressSlider->value(), 0.9f);
    EXPECT_FALSE(launcher->reminderText->gameObject()->activeSelf());
    runner.Frame();
    EXPECT_TRUE(launcher->reminderText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(launcher->progressSlider->value(), 1.0f);
}

}  // namespace
