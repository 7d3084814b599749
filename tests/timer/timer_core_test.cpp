// The timer core and its driver, stepped through real headless frames: when the first step
// comes, the order of the events, pausing and restarting, time scale and frame rate, dispatch
// snapshots, the driver's life with its scene, and timers destroyed while they run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "tests/engine/TestRunner.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/GameCycle.h"
#include "timer/Timers.h"

namespace MyTimer {
namespace {

using testing::EventLog;

// Exposes the protected Time setter, to put a timer at an exact time.
template <typename Base>
struct Probe : Base {
    using Base::Base;
    using Base::SetTime;
};

class TimerCore : public ::testing::Test {
  protected:
    test_support::Runner runner;
    void SetStep(float seconds) { testing::StepsOf(runner, seconds); }
    void FrameOf(float seconds) {
        SetStep(seconds);
        runner.Frame();
    }
};

TEST_F(TimerCore, StartedInAStepStepsFromTheNextStepAndCompletesTickPauseComplete) {
    TimerOnly timer;
    EventLog log;
    std::vector<float> tickTimes;
    timer.OnTick.Add(engine::Callback<float>([&](float t) { tickTimes.push_back(t); }));
    testing::MakeInFrame(true)->action = [&] {
        timer.Initialize(1.0f);
        log.Watch(timer);  // after the start, so only steps are recorded
    };
    runner.Frame();  // the start
    EXPECT_TRUE(tickTimes.empty());
    EXPECT_FALSE(timer.Paused());
    runner.Frame();
    ASSERT_EQ(tickTimes.size(), 1u);
    EXPECT_FLOAT_EQ(tickTimes[0], 1.0f / 60);  // the start frame's time is not counted

    ASSERT_TRUE(runner.RunUntil([&] { return timer.Completed(); }, 100));
    ASSERT_GE(tickTimes.size(), 2u);
    EXPECT_GE(tickTimes.back(), 1.0f);
    EXPECT_LT(tickTimes[tickTimes.size() - 2], 1.0f);
    EXPECT_EQ(timer.Percent(), 1.0f);
    std::vector<std::string> tail(log.events.end() - 3, log.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"tick", "pause", "complete"}));
    EXPECT_EQ(log.Count("complete"), 1u);
    EXPECT_TRUE(timer.Paused());

    runner.Frames(5);  // detached: no more steps
    EXPECT_EQ(log.Count("tick"), tickTimes.size());
}

TEST_F(TimerCore, ConstructedTimerIsPausedAndDetachedUntilStarted) {
    CountdownTimer timer;
    EventLog log;
    log.Watch(timer);
    timer.Initialize(2.0f, false);
    runner.Frames(3);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(timer.Time(), 0.0f);
    EXPECT_TRUE(timer.Paused());
    EXPECT_FALSE(timer.Completed());
    EXPECT_EQ(timer.Origin(), 2.0f);
    EXPECT_EQ(timer.Target(), 0.0f);
    EXPECT_EQ(timer.Duration(), 2.0f);
}

TEST_F(TimerCore, PausingTwiceRaisesOnceAndKeepsTime) {
    TimerOnly timer;
    timer.Initialize(10.0f);
    runner.Frames(4);  // attached at the end of the first, steps in the next three
    EventLog log;
    log.Watch(timer);
    timer.SetPaused(true);
    timer.SetPaused(true);
    EXPECT_EQ(log.events, (std::vector<std::string>{"pause"}));
    float kept = timer.Time();
    EXPECT_FLOAT_EQ(kept, 3.0f / 60);
    runner.Frames(3);
    EXPECT_EQ(timer.Time(), kept);

    timer.SetPaused(false);
    timer.SetPaused(false);
    EXPECT_EQ(log.events, (std::vector<std::string>{"pause", "resume"}));
    runner.Frames(2);  // reattached from the end of the first frame
    EXPECT_FLOAT_EQ(timer.Time(), kept + 1.0f / 60);
}

TEST_F(TimerCore, RestartReturnToZeroAndForceComplete) {
    Probe<TimerOnly> timer;
    timer.Initialize(1.0f, false);

    timer.SetTime(1.25f);
    timer.Restart(true);
    EXPECT_FLOAT_EQ(timer.Time(), 0.25f);
    EXPECT_FALSE(timer.Paused());

    timer.SetTime(0.5f);
    timer.Restart(true);  // below the duration: a negative time reads as percent 0
    EXPECT_FLOAT_EQ(timer.Time(), -0.5f);
    EXPECT_EQ(timer.Percent(), 0.0f);

    timer.Restart();
    EXPECT_EQ(timer.Time(), 0.0f);

    EventLog log;
    log.Watch(timer);
    timer.ReturnToZero();
    EXPECT_EQ(log.events, (std::vector<std::string>{"pause"}));
    EXPECT_TRUE(timer.Paused());
    EXPECT_FALSE(timer.Completed());

    // A completed timer returned to zero is no longer completed.
    timer.ForceComplete();
    ASSERT_TRUE(timer.Completed());
    timer.ReturnToZero();
    EXPECT_FALSE(timer.Completed());
    EXPECT_EQ(timer.Time(), 0.0f);

    // Restart sets the time before it unpauses: OnResume sees the restarted time.
    std::vector<float> resumedAt;
    timer.OnResume.Add(engine::Callback<float>([&](float) { resumedAt.push_back(timer.Time()); }));
    timer.SetTime(0.75f);
    timer.Restart();
    EXPECT_EQ(resumedAt, std::vector<float>{0.0f});

    CountdownTimer countdown;
    countdown.Initialize(3.0f);
    EventLog countdownLog;
    countdownLog.Watch(countdown);
    std::vector<float> ticks;
    countdown.OnTick.Add(engine::Callback<float>([&](float v) { ticks.push_back(v); }));
    countdown.ForceComplete();
    EXPECT_EQ(countdownLog.events, (std::vector<std::string>{"tick", "pause", "complete"}));
    EXPECT_EQ(ticks, std::vector<float>{0.0f});  // the value at Time = Duration
    EXPECT_EQ(countdown.Time(), 3.0f);
    EXPECT_TRUE(countdown.Paused());
    EXPECT_TRUE(countdown.Completed());
    runner.Frames(3);
    EXPECT_EQ(ticks.size(), 1u);  // the pending attach was removed by the pause
}

TEST_F(TimerCore, UnpausingACompletedTimerCompletesAgainWithoutAnotherOnComplete) {
    TimerOnly timer;
    timer.Initialize(0.0f);
    runner.Frames(2);
    ASSERT_TRUE(timer.Completed());
    EventLog log;
    log.Watch(timer);
    timer.SetPaused(false);
    runner.Frames(3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"resume", "tick", "pause"}));
    EXPECT_TRUE(timer.Completed());
    EXPECT_TRUE(timer.Paused());
}

// Started outside a logic step (in a frame's Update, or between frames), a timer of game time is
// attached by the next logic step and takes the one after: where the frame boundaries fall does
// not move its steps.
TEST_F(TimerCore, StartedOutsideAStepStepsFromTheSecondStepAfterAtEveryFrameRate) {
    for (int fps : {30, 60, 144}) {
        test_support::Runner r({}, 1.0 / fps);
        TimerOnly timer;
        testing::MakeInFrame()->action = [&] { timer.Initialize(10.0f); };
        r.Frame();  // Start, then the Update that starts the timer
        const long startedAt = r.world().time().logicStepCount;
        r.RunUntil([&] { return timer.Time() > 0; }, 10);
        EXPECT_EQ(r.world().time().logicStepCount - startedAt, 2) << fps << " fps";
        EXPECT_FLOAT_EQ(timer.Time(), 1.0f / 60) << fps << " fps";
        // A second of game time is 60 steps of the timer's clock at any frame rate.
        const long before = r.world().time().logicStepCount;
        r.Frames(fps);
        EXPECT_EQ(r.world().time().logicStepCount - before, 60) << fps << " fps";
    }
}

TEST_F(TimerCore, TimeScaleZeroStopsScaledTimersButNotUnscaledOnes) {
    CountdownTimer scaled(false);
    CountdownTimer unscaled(true);
    scaled.Initialize(5.0f);
    unscaled.Initialize(5.0f);
    int scaledTicks = 0;
    scaled.OnTick.Add(engine::Callback<float>([&](float) { ++scaledTicks; }));
    runner.Frame();
    engine::Time::SetTimeScale(0);
    runner.Frames(6);
    EXPECT_EQ(scaledTicks, 0);  // no logic steps while paused
    EXPECT_EQ(scaled.Time(), 0.0f);
    EXPECT_FLOAT_EQ(unscaled.Time(), 6.0f / 60);
    EXPECT_FLOAT_EQ(unscaled.Current(), 5.0f - 6.0f / 60);

    engine::Time::SetTimeScale(2);
    runner.Frame();  // two logic steps of 1/60 s
    EXPECT_EQ(scaledTicks, 2);
    EXPECT_FLOAT_EQ(scaled.Time(), 2.0f / 60);
    EXPECT_FLOAT_EQ(unscaled.Time(), 7.0f / 60);
}

TEST_F(TimerCore, ATimerPausedByAnEarlierTimersCallbackStillStepsInThatDispatch) {
    TimerOnly first;
    TimerOnly second;
    first.Initialize(0.05f);
    second.Initialize(10.0f);
    int secondTicks = 0;
    second.OnTick.Add(engine::Callback<float>([&](float) { ++secondTicks; }));
    int completeFrame = -1;
    first.OnComplete.Add(engine::Callback<>([&] {
        completeFrame = secondTicks;
        second.SetPaused(true);
    }));
    runner.Frames(10);
    ASSERT_EQ(completeFrame, 2);  // the first completes on its third step...
    EXPECT_EQ(secondTicks, 3);    // ...and the second still takes that step
    EXPECT_FLOAT_EQ(second.Time(), 3.0f / 60);
}

TEST_F(TimerCore, ATimerStartedInAnotherTimersCallbackWaitsForTheNextFrame) {
    TimerOnly first;
    TimerOnly late;
    first.Initialize(1.0f);
    int lateTicks = 0;
    late.OnTick.Add(engine::Callback<float>([&](float) { ++lateTicks; }));
    bool started = false;
    first.OnTick.Add(engine::Callback<float>([&](float) {
        if (!started) late.Initialize(5.0f), started = true;
    }));
    runner.Frames(2);  // the first steps in frame 2 and starts `late`
    EXPECT_EQ(lateTicks, 0);
    runner.Frame();
    EXPECT_EQ(lateTicks, 1);
}

TEST_F(TimerCore, RepeatingTimerCarriesTheOvershootAndTheOwnerSeesTheRestartedState) {
    Probe<RepeatTimer> timer;
    timer.Initialize(6.0f, false);
    EventLog log;
    log.Watch(timer);
    std::vector<float> ticks;
    timer.OnTick.Add(engine::Callback<float>([&](float v) { ticks.push_back(v); }));
    float seenTime = -1;
    bool seenPaused = true, seenCompleted = true;
    timer.OnComplete.Add(engine::Callback<>([&] {
        seenTime = timer.Time();
        seenPaused = timer.Paused();
        seenCompleted = timer.Completed();
    }));
    timer.Restart();
    runner.Frame();
    log.events.clear();
    timer.SetTime(5.8f);
    FrameOf(0.5f);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_NEAR(ticks[0], 6.3f, 1e-5f);
    EXPECT_NEAR(seenTime, 0.3f, 1e-5f);
    EXPECT_FALSE(seenPaused);
    EXPECT_FALSE(seenCompleted);
    EXPECT_EQ(log.events, (std::vector<std::string>{"tick", "pause", "resume",
                                                    "complete"}));  // own restart first
    FrameOf(0.5f);  // no gap: steps again in the very next frame
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[1], 0.8f, 1e-5f);
}

TEST_F(TimerCore, AtMostOneCompletionPerStepHoweverLongTheStep) {
    RepeatTimer timer;
    timer.Initialize(0.1f);
    int completions = 0;
    timer.OnComplete.Add(engine::Callback<>([&] { ++completions; }));
    runner.Frame();
    for (int i = 1; i <= 3; ++i) {
        FrameOf(0.35f);
        EXPECT_EQ(completions, i);
    }
    // 0.35 - 0.1, then 0.25 + 0.35 - 0.1, then 0.5 + 0.35 - 0.1: the rest is carried on.
    EXPECT_NEAR(timer.Time(), 0.75f, 1e-5f);
}

TEST_F(TimerCore, PercentRules) {
    struct Case {
        float time, duration, percent;
    };
    const Case cases[] = {
        {0.5f, 2, 0.25f}, {3, 2, 1}, {-1, 2, 0}, {1, 0, 1}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        Probe<TimerOnly> timer;
        timer.Initialize(c.duration, false);
        timer.SetTime(c.time);
        EXPECT_EQ(timer.Percent(), c.percent) << c.time << "/" << c.duration;
    }
    TimerOnly zero;
    EXPECT_TRUE(std::isnan(zero.Percent()));  // 0/0 stays not-a-number
}

TEST_F(TimerCore, TimerKindValuesIncludingTheOvershoot) {
    // Duration 0.03 s stepped by one 0.05 s step: the completing step overshoots by 0.02 s.
    SetStep(0.05f);
    auto run = [&](auto& timer) {
        timer.Initialize(0.03f);
        runner.Frames(2);
        EXPECT_TRUE(timer.Completed());
        return timer.Current();
    };
    TimerOnly up;
    CountdownTimer down;
    PercentTimer percent;
    CountdownPercentTimer downPercent;
    EXPECT_FLOAT_EQ(run(up), 0.05f);
    EXPECT_NEAR(run(down), -0.02f, 1e-6f);  // not clamped
    EXPECT_EQ(run(percent), 1.0f);
    EXPECT_EQ(run(downPercent), 0.0f);
}

TEST_F(TimerCore, InfiniteTimerOnlyCountsUpWithoutCompleting) {
    TimerOnly clock(true);
    EXPECT_TRUE(clock.Paused());
    EXPECT_EQ(clock.Duration(), std::numeric_limits<float>::max());
    EXPECT_EQ(clock.Target(), std::numeric_limits<float>::max());
    EXPECT_EQ(clock.Origin(), 0.0f);
    runner.Frames(3);
    EXPECT_EQ(clock.Time(), 0.0f);
    clock.Restart();
    SetStep(0.25f);
    runner.Frames(41);
    EXPECT_FLOAT_EQ(clock.Time(), 10.0f);
    EXPECT_LT(clock.Percent(), 1e-30f);  // 10 s of the largest float
    EXPECT_FALSE(clock.Completed());
    clock.Restart();
    EXPECT_EQ(clock.Time(), 0.0f);
}

TEST_F(TimerCore, ToStringAndCopyFrom) {
    TimerOnly fresh;
    EXPECT_EQ(fresh.ToString(), "Paused:True,Completed:False,Origin:0,Target:0,Duration:0");
    UniformLinearMotion motion;
    motion.Initialize({1, 2.5f, 0}, {-3, 0, 1}, 1.5f, false);
    EXPECT_EQ(motion.ToString(),
              "Paused:True,Completed:False,Origin:(1, 2.5, 0),Target:(-3, 0, 1),Duration:1.5");
    ColorChange color;
    EXPECT_EQ(color.ToString(),
              "Paused:True,Completed:False,Origin:RGBA(0, 0, 0, 0),Target:RGBA(0, 0, 0, 0),"
              "Duration:0");

    // Copying a running timer attaches the copy and raises its OnResume; events are not copied.
    TimerOnly running;
    running.Initialize(2.0f);
    int sourceTicks = 0;
    running.OnTick.Add(engine::Callback<float>([&](float) { ++sourceTicks; }));
    TimerOnly copy;
    EventLog log;
    log.Watch(copy);
    copy.CopyFrom(running);
    EXPECT_EQ(log.events, (std::vector<std::string>{"resume"}));
    EXPECT_EQ(copy.Duration(), 2.0f);
    runner.Frames(2);
    EXPECT_EQ(log.Count("tick"), 1u);
    EXPECT_EQ(sourceTicks, 1);

    TimerOnly done;
    done.Initialize(1.0f, false);
    done.ForceComplete();
    TimerOnly copyOfDone;
    EventLog doneLog;
    doneLog.Watch(copyOfDone);
    copyOfDone.CopyFrom(done);
    EXPECT_EQ(doneLog.events, (std::vector<std::string>{"complete"}));  // already paused
    TimerOnly constructed(done);
    EXPECT_TRUE(constructed.Completed());
    EXPECT_EQ(constructed.Time(), 1.0f);

    copy.ResetEvents();
    runner.Frame();
    EXPECT_EQ(log.Count("tick"), 1u);
}

TEST_F(TimerCore, DriverIsOneSceneObjectDestroyedWithItsScene) {
    runner.world().SetBuildList(
        {{"First", "Scenes/First.scene", nullptr}, {"Second", "Scenes/Second.scene", nullptr}});
    runner.world().LoadSceneNow(0);
    TimerOnly before;
    TimerOnly alsoBefore;
    EXPECT_EQ(GameCycle::Instance(), GameCycle::Instance());
    engine::GameObject* driver = engine::GameObject::Find("GameCycleForTimer");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetComponent<GameCycle>(), GameCycle::Instance());
    EXPECT_EQ(runner.world().activeScene()->ObjectCount(), 1u);

    runner.world().LoadSceneNow(1);
    EXPECT_EQ(engine::GameObject::Find("GameCycleForTimer"), nullptr);
    before.Initialize(1.0f);  // refers to the destroyed driver: never steps again
    TimerOnly after;
    after.Initialize(1.0f);
    runner.Frames(3);
    EXPECT_EQ(before.Time(), 0.0f);
    EXPECT_FLOAT_EQ(after.Time(), 2.0f / 60);
    EXPECT_NE(engine::GameObject::Find("GameCycleForTimer"), nullptr);
}

TEST_F(TimerCore, ATimerFreedWhileRunningOrByItsOwnCallbackIsNeverTouchedAgain) {
    auto dropped = std::make_unique<TimerOnly>();
    dropped->Initialize(1.0f);
    runner.Frame();
    dropped.reset();  // detaches
    runner.Frames(2);

    // A status-like owner that frees its timer from each kind of callback.
    for (int event = 0; event < 3; ++event) {
        auto timer = std::make_unique<CountdownTimer>();
        timer->Initialize(0.01f);
        auto free = [&timer] { timer.reset(); };
        if (event == 0) timer->OnTick.Add(engine::Callback<float>([&](float) { free(); }));
        if (event == 1) timer->OnPause.Add(engine::Callback<float>([&](float) { free(); }));
        if (event == 2) timer->OnComplete.Add(engine::Callback<>([&] { free(); }));
        runner.Frames(3);
        EXPECT_EQ(timer, nullptr) << event;
    }

    // Freed by an earlier timer's callback in the same dispatch: skipped, not called.
    TimerOnly first;
    auto second = std::make_unique<TimerOnly>();
    first.Initialize(0.0f);
    second->Initialize(1.0f);
    first.OnComplete.Add(engine::Callback<>([&] { second.reset(); }));
    runner.Frames(3);
    EXPECT_EQ(second, nullptr);
}

TEST(TimerWithoutWorld, WorksAsAPlainObjectButNeverSteps) {
    ASSERT_FALSE(engine::World::exists());
    CountdownTimer timer;
    timer.Initialize(2.0f);
    EXPECT_FALSE(timer.Paused());
    EXPECT_EQ(timer.Current(), 2.0f);
    timer.ForceComplete();
    EXPECT_TRUE(timer.Completed());
}

}  // namespace
}  // namespace MyTimer
