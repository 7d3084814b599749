// The value functions called directly, and the timer kinds that add behaviour of their own:
// back-and-forth, the sine wave's angle, judging at fixed intervals, the Bezier curve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/engine/TestRunner.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/Lerps.h"
#include "timer/Timers.h"

namespace MyTimer {
namespace {

using engine::Rgba;
using engine::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(TimerLerps, BlendsClampThePercentAndTimeFunctionsDoNot) {
    struct Case {
        float percent, time, floatLerp, currentTime, leftTime, leftPercent;
    };
    // origin 2, target 6, duration 4
    const Case cases[] = {
        {0, 0, 2, 0, 4, 1},          {0.25f, 1, 3, 1, 3, 0.75f},
        {1, 5, 6, 5, -1, 0},         // overshoot: the time functions see it
        {1.5f, 6, 6, 6, -2, -0.5f},  // a percent above 1 is held at the target
        {-0.5f, -2, 2, -2, 6, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatLerp().Value(2, 6, c.percent, c.time, 4), c.floatLerp) << c.percent;
        EXPECT_EQ(CurrentTime().Value(2, 6, c.percent, c.time, 4), c.currentTime);
        EXPECT_EQ(LeftTime().Value(2, 6, c.percent, c.time, 4), c.leftTime);
        EXPECT_EQ(CurrentPercent().Value(2, 6, c.percent, c.time, 4), c.percent);
        EXPECT_EQ(LeftPercent().Value(2, 6, c.percent, c.time, 4), c.leftPercent);
    }
    EXPECT_TRUE(std::isnan(FloatLerp().Value(2, 6, kNaN, 0, 0)));
    EXPECT_EQ(DefaultValue<float>().Value(2, 6, 0.5f, 1, 2), 0.0f);
    EXPECT_EQ(DefaultValue<std::string>().Value("a", "b", 0.5f, 1, 2), "");

    Rgba black{0, 0, 0, 0}, white{1, 1, 1, 1};
    EXPECT_EQ(ColorLerp().Value(black, white, 0.25f, 0, 0), (Rgba{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(ColorLerp().Value(black, white, 2, 0, 0), white);
    EXPECT_EQ(Vector3Lerp().Value({0, 0, 0}, {4, -8, 2}, 0.5f, 0, 0), (Vec3{2, -4, 1}));
    EXPECT_EQ(Vector3Lerp().Value({0, 0, 0}, {4, -8, 2}, -1, 0, 0), (Vec3{0, 0, 0}));
}

TEST(TimerLerps, SineLerpRunsOneWavePerPeriod) {
    // origin -1, target 3: midpoint 1, reaching the target at a quarter, the origin at 3/4.
    const float expected[][2] = {{0, 1}, {0.25f, 3}, {0.5f, 1}, {0.75f, -1}, {1, 1}};
    for (auto [percent, value] : expected)
        EXPECT_NEAR(SineLerp().Value(-1, 3, percent, 0, 0), value, 1e-6f) << percent;
}

TEST(TimerLerps, StringLerpCutsUtf16CodeUnits) {
    struct Case {
        std::string target;
        float percent;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdefghij", 0.35f, "abc"},
        {"abcdefghij", 1, "abcdefghij"},
        {"abcdefghij", 0, ""},
        {"你好世界！", 0.4f, "你好"},  // one unit per character, not per UTF-8 byte
        {"a\xF0\x9F\x98\x80"
         "b",
         0.5f, "a"},  // 4 units; a cut inside the pair drops its half
        {"a\xF0\x9F\x98\x80"
         "b",
         0.75f, "a\xF0\x9F\x98\x80"},
        {"abc", kNaN, ""},
        {"", 0.5f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringLerp().Value("ignored", c.target, c.percent, 0, 0), c.expected)
            << c.target << " at " << c.percent;
}

TEST(TimerLerps, BezierByDeCasteljau) {
    std::vector<Vec3> quadratic{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    EXPECT_EQ(BeizierLerp::BezierLerp(quadratic, 0.5f), (Vec3{1, 1, 0}));
    EXPECT_EQ(BeizierLerp::BezierLerp(quadratic, 0), (Vec3{0, 0, 0}));
    EXPECT_EQ(BeizierLerp::BezierLerp(quadratic, 3), (Vec3{2, 0, 0}));  // clamped
    std::vector<Vec3> cubic{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 8}};
    Vec3 mid = BeizierLerp::BezierLerp(cubic, 0.5f);
    EXPECT_EQ(mid, (Vec3{2, 3, 1}));
    EXPECT_EQ(BeizierLerp::BezierLerp({{1, 1, 1}, {3, 5, 7}}, 0.5f), (Vec3{2, 3, 4}));

    EXPECT_THROW(BeizierLerp::BezierLerp({{1, 1, 1}}, 0.5f), std::invalid_argument);
    BeizierLerp lerp;
    EXPECT_EQ(lerp.Value({5, 5, 5}, {6, 6, 6}, 0.5f, 0, 0), (Vec3{0, 0, 0}));  // no points yet
    lerp.points = std::vector<Vec3>{};
    EXPECT_THROW(lerp.Value({}, {}, 0.5f, 0, 0), std::invalid_argument);
}

class TimerKinds : public ::testing::Test {
  protected:
    // Every frame is one logic step, up to 10 s long.
    TimerKinds() { testing::StepsOf(runner, 0.25); }
    test_support::Runner runner{{}, 0.25};
};

TEST_F(TimerKinds, BezierCurveStoresItsPointsAfterTheGeneralInitialize) {
    BezierCurve curve;
    std::vector<Vec3> resumedWith;
    curve.OnResume.Add(engine::Callback<Vec3>([&](Vec3 v) { resumedWith.push_back(v); }));
    curve.Initialize({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1.0f);
    EXPECT_EQ(resumedWith, std::vector<Vec3>{Vec3(0, 0, 0)});  // no curve yet when it resumed
    EXPECT_EQ(curve.Origin(), (Vec3{0, 0, 0}));
    EXPECT_EQ(curve.Target(), (Vec3{2, 0, 0}));
    runner.Frames(3);  // two steps of 0.25 s
    EXPECT_EQ(curve.Current(), (Vec3{1, 1, 0}));

    EXPECT_THROW(curve.Initialize(std::vector<Vec3>{}, 1.0f), std::invalid_argument);
}

TEST_F(TimerKinds, CirculationRunsBackAndForth) {
    Circulation<float, FloatLerp> wave;
    std::vector<std::pair<float, float>> seenByOwner;
    wave.OnComplete.Add(engine::Callback<>([&] {
        seenByOwner.push_back({wave.Origin(), wave.Target()});
    }));
    wave.Initialize(0, 10, 1.0f);
    runner.Frames(5);  // four steps: completes on the fourth
    ASSERT_EQ(seenByOwner.size(), 1u);
    EXPECT_EQ(seenByOwner[0], (std::pair<float, float>{10, 0}));
    EXPECT_FALSE(wave.Paused());
    EXPECT_FALSE(wave.Completed());
    runner.Frame();
    EXPECT_FLOAT_EQ(wave.Current(), 7.5f);  // on its way back
}

TEST_F(TimerKinds, MetronomeBeatsWithValueZero) {
    Metronome beat;
    int beats = 0;
    std::vector<float> values;
    beat.OnComplete.Add(engine::Callback<>([&] { ++beats; }));
    beat.OnTick.Add(engine::Callback<float>([&](float v) { values.push_back(v); }));
    beat.Initialize(0.5f);
    runner.Frames(7);  // six steps of 0.25 s
    EXPECT_EQ(beats, 3);
    EXPECT_EQ(values, std::vector<float>(6, 0.0f));
}

TEST_F(TimerKinds, SineWaveAngleAmplitudeAndPhase) {
    SineWave wave;
    wave.Initialize(-1, 1, 2.0f, false);
    EXPECT_EQ(wave.Amplitude(), 1.0f);
    struct Case {
        float set, time, angle;
    };
    const Case cases[] = {{-90, 1.5f, 270}, {90, 0.5f, 90}, {450, 0.5f, 90}, {-720, 0, 0}};
    for (const Case& c : cases) {
        wave.SetAngle(c.set);
        EXPECT_FLOAT_EQ(wave.Time(), c.time) << c.set;
        EXPECT_FLOAT_EQ(wave.Angle(), c.angle) << c.set;
    }
    wave.SetAngle(90);
    EXPECT_NEAR(wave.Current(), 1.0f, 1e-6f);
    EXPECT_NEAR(wave.Phase(), 1.5707964f, 1e-6f);
    EXPECT_TRUE(wave.Paused());  // setting the angle raises nothing and starts nothing
}

TEST_F(TimerKinds, FixedDurationRepeationJudgesAtIntervalsAndExtendsWhileRunning) {
    testing::StepsOf(runner, 1.0);
    FixedDurationRepeation judge;
    std::vector<float> judgedAt;
    judge.OnJudge.Add(engine::Callback<>([&] { judgedAt.push_back(judge.Time()); }));
    int completions = 0;
    judge.OnComplete.Add(engine::Callback<>([&] { ++completions; }));
    judge.Initialize(10, 3);
    EXPECT_EQ(judge.Origin(), 0.0f);
    EXPECT_EQ(judge.Target(), 10.0f);
    runner.Frames(5);  // steps at 1, 2, 3, 4
    EXPECT_EQ(judgedAt, std::vector<float>{3});

    judge.Initialize(10, 3);  // running: the end moves to 4 + 10, the next judgement stays at 6
    EXPECT_EQ(judge.Duration(), 14.0f);
    EXPECT_EQ(judge.Target(), 14.0f);
    runner.Frames(12);
    EXPECT_EQ(judgedAt, (std::vector<float>{3, 6, 9, 12}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(judge.Time(), 14.0f);

    // A step that passes several intervals judges once; the rest follow on later steps.
    FixedDurationRepeation coarse;
    int judgements = 0;
    coarse.OnJudge.Add(engine::Callback<>([&] { ++judgements; }));
    coarse.Initialize(100, 1);
    testing::StepsOf(runner, 0.3);
    runner.Frame();
    testing::StepsOf(runner, 5.0);
    runner.Frame();
    EXPECT_EQ(judgements, 1);
    testing::StepsOf(runner, 0.01);
    runner.Frames(3);
    EXPECT_EQ(judgements, 4);
}

}  // namespace
}  // namespace MyTimer
