// The fixed logic clock: how many logic steps frames of any length hold, their order among the
// physics steps, the time scale, the catch-up cap and the restart, with scripted frame times.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "tests/engine/TestRunner.h"

using namespace engine;

namespace {

// Writes "P" for a physics step and "L" for a logic step, and counts the logic steps' routines.
class Clocks : public Behaviour {
  public:
    std::string trace;
    int logicSteps = 0;
    int routineResumes = 0;
    float logicDelta = 0;
    double logicTime = 0;
    void Start() override { StartRoutine(AfterEachLogicStep()); }
    void FixedUpdate() override { trace += 'P'; }
    void LogicStep() override {
        trace += 'L';
        ++logicSteps;
        logicDelta = Time::deltaTime();
        logicTime = Time::time();
    }

  private:
    Routine AfterEachLogicStep() {
        for (;;) {
            co_await NextLogicStep{};
            ++routineResumes;
        }
    }
};

struct ClockRun {
    test_support::Runner runner;
    Clocks* clocks;
    explicit ClockRun(int fps) : runner({}, 1.0 / fps) {
        clocks = GameObject::Create("clocks")->AddComponent<Clocks>();
    }
    // Steps whole frames until the logic clock has taken `steps` steps.
    void UntilLogicSteps(int steps) {
        runner.RunUntil([&] { return clocks->logicSteps >= steps; }, 100000);
    }
};

TEST(LogicClock, ASecondOfGameTimeIsSixtyLogicAndFiftyPhysicsStepsAtAnyFrameRate) {
    for (int fps : {30, 60, 120, 144, 47}) {
        ClockRun run(fps);
        run.runner.Frames(fps);
        EXPECT_EQ(run.clocks->logicSteps, 60) << fps << " fps";
        EXPECT_EQ(std::count(run.clocks->trace.begin(), run.clocks->trace.end(), 'P'), 50)
            << fps << " fps";
        EXPECT_EQ(run.clocks->routineResumes, 60) << fps << " fps";
        EXPECT_FLOAT_EQ(run.clocks->logicDelta, 1.0f / 60) << fps << " fps";
    }
}

TEST(LogicClock, StepsComeInTheSameOrderAtAnyFrameRate) {
    ClockRun reference(60);
    reference.UntilLogicSteps(600);
    const std::string expected = reference.clocks->trace.substr(0, 1090);  // ten seconds' worth
    // A physics step due with a logic step comes first: five of each six logic steps see one.
    EXPECT_EQ(expected.substr(0, 12), "LPLPLPLPLPLL");
    for (int fps : {30, 120, 144, 47}) {
        ClockRun run(fps);
        run.UntilLogicSteps(600);
        EXPECT_EQ(run.clocks->trace.substr(0, expected.size()), expected) << fps << " fps";
    }
}

TEST(LogicClock, TheTimeScaleScalesTheStepsNotTheirLength) {
    struct Case {
        float timeScale;
        int frames;
        int logicSteps;
    };
    const Case cases[] = {{1, 60, 60}, {2, 60, 120}, {0.5f, 60, 30}, {0, 60, 0}};
    for (const Case& c : cases) {
        ClockRun run(60);
        run.runner.world().time().timeScale = c.timeScale;
        run.runner.Frames(c.frames);
        EXPECT_EQ(run.clocks->logicSteps, c.logicSteps) << c.timeScale << "x";
        if (c.logicSteps > 0) {
            EXPECT_FLOAT_EQ(run.clocks->logicDelta, 1.0f / 60);
        }
    }
    // A pause keeps no backlog: the game resumes one step a frame.
    ClockRun run(60);
    run.runner.Frames(10);
    run.runner.world().time().timeScale = 0;
    run.runner.Frames(30);
    EXPECT_EQ(run.clocks->logicSteps, 10);
    run.runner.world().time().timeScale = 1;
    run.runner.Frame();
    EXPECT_EQ(run.clocks->logicSteps, 11);
}

TEST(LogicClock, ALongFrameRunsAtMostTheCapAndKeepsOneCapMoreForTheNextFrames) {
    ClockRun run(60);
    TimeState& time = run.runner.world().time();
    time.maximumDeltaTime = 10;  // the frame's whole 2 s reach the fixed clocks
    auto stepsOfFrame = [&](double seconds) {
        const int before = run.clocks->logicSteps;
        run.runner.world().Step(seconds);
        return run.clocks->logicSteps - before;
    };
    EXPECT_EQ(stepsOfFrame(2.0), 20);       // 120 were due: 20 now, 20 kept, 80 dropped
    EXPECT_EQ(stepsOfFrame(1.0 / 60), 20);  // the kept ones and this frame's, up to the cap
    EXPECT_EQ(stepsOfFrame(1.0 / 60), 2);
    EXPECT_EQ(stepsOfFrame(1.0 / 60), 1);
    // The physics steps kept pace: the order is the one of an even run.
    ClockRun reference(60);
    reference.UntilLogicSteps(run.clocks->logicSteps);
    EXPECT_EQ(run.clocks->trace, reference.clocks->trace);
}

TEST(LogicClock, ARestartLinesBothClocksUpWithTheNextFrame) {
    // After frames of any length, a restart makes the steps that follow those of a fresh world.
    ClockRun fresh(144);
    fresh.UntilLogicSteps(100);
    const std::string expected = fresh.clocks->trace.substr(0, 180);
    for (int fps : {144, 60, 30}) {
        ClockRun run(fps);
        run.runner.Frames(7);  // an odd phase of both clocks
        run.runner.world().time().RestartFixedSteps();
        run.clocks->trace.clear();
        const double restartedAt = run.clocks->logicTime;
        run.clocks->logicSteps = 0;
        run.UntilLogicSteps(100);
        EXPECT_EQ(run.clocks->trace.substr(0, expected.size()), expected) << fps << " fps";
        EXPECT_NEAR(run.clocks->logicTime - restartedAt, 100.0 / 60, 1e-6) << fps << " fps";
    }
}

}  // namespace
