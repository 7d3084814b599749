// Pause and game speed: the engine's time scale after each button, the callbacks, the 0.05 rule.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "frontend/GameManager.h"
#include "tests/engine/TestRunner.h"

namespace {

// Presses a GameManager's buttons and compares the engine's global time scale with the scale the
// manager remembers in its own timeScale field. Members initialise in declaration order, so the
// runner exists before the manager is created. SetUp hooks two counters to OnPause and OnResume,
// then runs one frame, so each test starts from a manager that has already lived through a frame.
struct Speed : ::testing::Test {
    test_support::Runner runner;
    GameManager* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    int pauses = 0;
    int resumes = 0;
    void SetUp() override {
        manager->OnPause.Add(engine::Callback<>([this] { ++pauses; }));
        manager->OnResume.Add(engine::Callback<>([this] { ++resumes; }));
        runner.Frame();
    }
};

TEST_F(Speed, DoubleChosenWhilePausedTakesEffectOnlyOnResume) {
    manager->GamePause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    manager->SetTimeToDouble();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(manager->timeScale, 2);
    // The frames show that nothing reapplies the remembered 2 while paused: the engine stays at 0
    // until GameResume copies it over.
    runner.Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);

    manager->GameResume();
    EXPECT_EQ(engine::Time::timeScale(), 2);
    EXPECT_FALSE(manager->ifPause);
    // Two frames of 1/60 s at double speed are four physics steps' worth of game time.
    double before = engine::Time::time();
    runner.Frames(2);
    EXPECT_NEAR(engine::Time::time() - before, 4.0 / 60.0, 1e-6);
}

TEST_F(Speed, PauseAndResumeRunTheirCallbacksOnlyOnAChangeOfState) {
    manager->GameResume();  // running: nothing happens
    EXPECT_EQ(resumes, 0);
    manager->GamePause();
    manager->GamePause();
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(manager->ifPause);
    manager->GameResume();
    manager->GameResume();
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(Speed, PauseButtonToggles) {
    manager->PauseButton();
    EXPECT_TRUE(manager->ifPause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    manager->PauseButton();
    EXPECT_FALSE(manager->ifPause);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(Speed, SpeedButtonsApplyAtOnceOnlyAboveTheThreshold) {
    struct Case {
        float engineScale;  // set by something else before the button
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*button)(GameManager&);
        float remembered;
        float engineAfter;
    };
    auto half = [](GameManager& m) { m.SetTimeToHalf(); };
    auto normal = [](GameManager& m) { m.SetTimeToNormal(); };
    auto twice = [](GameManager& m) { m.SetTimeToDouble(); };
    const Case cases[] = {
        {1, half, 0.5f, 0.5f}, {0.5f, twice, 2, 2},      {2, normal, 1, 1},
        {0.06f, twice, 2, 2},  {0.05f, twice, 2, 0.05f}, {0.01f, half, 0.5f, 0.01f},
    };
    // One manager serves all rows, so its remembered speed carries over. The limit is strict: 0.06
    // lets the button through, while 0.05 keeps the engine at 0.05. The last row proves the button
    // still counts below the limit, since the remembered speed goes from 2 to 0.5 while the engine
    // stays at 0.01.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineScale);
        engine::Time::SetTimeScale(c.engineScale);
        c.button(*manager);
        EXPECT_EQ(manager->timeScale, c.remembered);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.engineAfter);
    }
}

TEST_F(Speed, LeavingThePausedSceneRestoresNormalSpeed) {
    manager->SetTimeToDouble();
    manager->GamePause();
    // At this point the engine is at 0 and the manager remembers 2; the expected 1 is neither, so
    // destroying the manager resets the scale instead of resuming.
    engine::GameObject::Destroy(manager->gameObject());
    runner.Frame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
