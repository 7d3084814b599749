// From the menu through a match to the end scene and back: the scores shown, the match core
// destroyed, the closing animation once, the win sound, the button that only takes a fresh touch
// on itself, and what the locator holds once the menu is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BuildList.h"
#include "battle/GameCore.h"
#include "battle/PlayModeConfig.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "frontend/BGM.h"
#include "frontend/EndButton.h"
#include "services/EventSystem.h"
#include "services/SceneController.h"
#include "services/ServiceLocator.h"
#include "tests/engine/TestRunner.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using frontend_test::At;
using frontend_test::CountLive;
using Services::ServiceLocator;

struct EndScene : ::testing::Test {
    test_support::Runner runner{frontend_test::Assets()};
    std::vector<int> loads;  // BeforeLoadScene on the kept bus
    engine::Ref<GameCore> core;

    int Scene() { return runner.world().activeScene()->buildIndex(); }
    void SetUp() override {
        runner.world().SetBuildList(fivelanes::BuildList());
        runner.world().LoadSceneNow(0);
        runner.Frame();
        frontend_test::ClickWidget(runner, "MenuCanvas/Buttons/StartButton");
        ASSERT_TRUE(runner.RunUntil([&] { return Scene() == 1; }, 200));
        runner.Frames(3);
        core = ServiceLocator::Get<GameCore>();
        ASSERT_TRUE(core);
    }
    // Ends the match as the road manager does once every lane has ended.
    void EndMatch(int a, int b) {
        core->AddScore(Team::A, a);
        core->AddScore(Team::B, b);
        ServiceLocator::Get<Services::EventSystem>()->AddListener(
            Services::EEvent::BeforeLoadScene,
            engine::Callback<int>([this](int index) { loads.push_back(index); }));
        core->OnGameEnd();
        ASSERT_TRUE(runner.RunUntil([&] { return Scene() == 3; }, 200));
    }
    std::string Label(const char* team) {
        engine::GameObject* obj =
            At(runner.world(), std::string("EndAnimation/Scores/") + team + "/Score");
        return obj ? obj->GetComponent<engine::Text>()->text() : "?";
    }
    engine::Vec2 ButtonOnScreen(engine::Vec2 offset = {}) {
        engine::Vec3 world = At(runner.world(), "EndButton")->transform()->position();
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x + offset.x, s.y + offset.y};
    }
};

TEST_F(EndScene, ShowsTheScoresDestroysTheCorePlaysTheAnimationOnceAndTheWinSound) {
    EndMatch(3, 2);
    runner.Frame();
    EXPECT_EQ(Label("TeamA"), "3");
    EXPECT_EQ(Label("TeamB"), "2");
    EXPECT_FALSE(core);  // the next match starts with a new core
    EXPECT_EQ(ServiceLocator::Get<GameCore>(), nullptr);
    const auto& sounds = runner.backend().playedSounds;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "endwin"), 1);

    auto* animator = At(runner.world(), "EndAnimation")->GetComponent<engine::Animator>();
    ASSERT_TRUE(runner.RunUntil([&] { return animator->currentState() == "EndAnim"; }, 10));
    ASSERT_TRUE(runner.RunUntil([&] { return !animator->playing(); }, 120));
    // A later AfterLoadScene does not start it again.
    ServiceLocator::Get<Services::EventSystem>()->Invoke(Services::EEvent::AfterLoadScene, 3);
    runner.Frame();
    EXPECT_FALSE(animator->playing());
}

TEST_F(EndScene, ButtonTakesOnlyAFreshTouchOnItsOwnColliderAndReturnsToTheMenuOnce) {
    EndMatch(1, 1);
    runner.Frames(2);
    EXPECT_EQ(Label("TeamA"), "1");
    EXPECT_EQ(Label("TeamB"), "1");
    loads.clear();

    // Off the button (beside it, and far away): nothing.
    for (engine::Vec2 p : {ButtonOnScreen({260, 0}), engine::Vec2{960, 900}}) {
        runner.Click(p);
        runner.Frames(3);
    }
    // Pressed off the button, then dragged onto it while held: not a touch on the button.
    runner.PointerDown(ButtonOnScreen({0, 200}));
    runner.Frame();
    runner.MovePointer(ButtonOnScreen());
    runner.Frames(3);
    runner.PointerUp(ButtonOnScreen());
    runner.Frames(3);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Scene(), 3);

    // A touch on the button held for several frames: one load of the menu.
    engine::Vec2 onButton = ButtonOnScreen();
    runner.PointerDown(onButton);
    runner.Frames(6);
    ASSERT_TRUE(runner.RunUntil([&] { return Scene() == 0; }, 60));
    EXPECT_EQ(loads, std::vector<int>{0});
    runner.PointerUp(onButton);
    runner.Frames(3);

    // Only what the run keeps, plus the menu's own controller and bus.
    auto& world = runner.world();
    EXPECT_EQ(CountLive<GameCore>(world), 0);
    EXPECT_EQ(CountLive<Services::SceneController>(world), 1);
    EXPECT_EQ(CountLive<Services::EventSystem>(world), 1);
    EXPECT_EQ(CountLive<Cores::PlayModeConfig>(world), 1);
    EXPECT_EQ(CountLive<BGM>(world), 1);
    EXPECT_EQ(world.keptScene()->ObjectCount(), 3u);  // the record, the sound, the controller
}

// Opened directly (`--scene 3`), with no match behind it: 0 : 0, the closing animation, no
// empty boxes (verdict, summary, match code) and no rematch, and a button that still returns to
// the menu.
TEST(EndSceneOnItsOwn, ShowsNoughtToNoughtAndItsButtonReturnsToTheMenu) {
    test_support::Runner runner{frontend_test::Assets()};
    runner.world().SetBuildList(fivelanes::BuildList());
    runner.world().LoadSceneNow(3);
    runner.Frame();
    for (const char* team : {"TeamA", "TeamB"}) {
        engine::GameObject* label =
            At(runner.world(), std::string("EndAnimation/Scores/") + team + "/Score");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "0") << team;
    }
    auto* animator = At(runner.world(), "EndAnimation")->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->currentState(), "EndAnim");
    for (const char* path : {"EndChoices/Verdict", "EndChoices/Summary", "EndChoices/MatchCode",
                             "EndChoices/RematchButton", "EndChoices/ReplayButton"}) {
        engine::GameObject* obj = At(runner.world(), path);
        ASSERT_NE(obj, nullptr) << path;
        EXPECT_FALSE(obj->activeSelf()) << path;
    }

    engine::Vec3 button = At(runner.world(), "EndButton")->transform()->position();
    engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(button);
    runner.Click({screen.x, screen.y});
    ASSERT_TRUE(
        runner.RunUntil([&] { return runner.world().activeScene()->buildIndex() == 0; }, 60));
}

}  // namespace
