// Easing curves against values worked out independently (in double precision), the clamp of
// the eased value functions, and the eased timers and movers stepped through frames.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "tests/engine/TestRunner.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/EaseTimers.h"
#include "timer/Easing.h"

namespace MyTimer {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(TimerEasing, EveryCurveAtZeroQuarterHalfAndOne) {
    struct Row {
        EaseType type;
        float at0, at25, at50, at1;
    };
    const Row rows[] = {
        {EaseType::Linear, 0, 0.25, 0.5, 1},
        {EaseType::InSine, 0, 0.0761204675, 0.292893219, 1},
        {EaseType::OutSine, 0, 0.382683432, 0.707106781, 1},
        {EaseType::InOutSine, 0, 0.146446609, 0.5, 1},
        {EaseType::InQuad, 0, 0.0625, 0.25, 1},
        {EaseType::OutQuad, 0, 0.4375, 0.75, 1},
        {EaseType::InOutQuad, 0, 0.125, 0.5, 1},
        {EaseType::InCubic, 0, 0.015625, 0.125, 1},
        {EaseType::OutCubic, 0, 0.578125, 0.875, 1},
        {EaseType::InOutCubic, 0, 0.0625, 0.5, 1},
        {EaseType::InQuart, 0, 0.00390625, 0.0625, 1},
        {EaseType::OutQuart, 0, 0.68359375, 0.9375, 1},
        {EaseType::InOutQuart, 0, 0.03125, 0.5, 1},
        {EaseType::InQuint, 0, 0.0009765625, 0.03125, 1},
        {EaseType::OutQuint, 0, 0.762695312, 0.96875, 1},
        {EaseType::InOutQuint, 0, 0.015625, 0.5, 1},
        {EaseType::InExpo, 0, 0.00552427173, 0.03125, 1},
        {EaseType::OutExpo, 0, 0.823223305, 0.96875, 1},
        {EaseType::InOutExpo, 0, 0.015625, 0.5, 1},
        {EaseType::InCirc, 0, 0.0317541634, 0.133974596, 1},
        {EaseType::OutCirc, 0, 0.661437828, 0.866025404, 1},
        {EaseType::InOutCirc, 0, 0.0669872981, 0.5, 1},
        {EaseType::InBack, 0, -0.0641365625, -0.0876975, 1},
        {EaseType::OutBack, 0, 0.817409688, 1.0876975, 1},
        {EaseType::InOutBack, 0, -0.099681875, 0.5, 1},
        {EaseType::InElastic, 0, -0.00552427173, -0.0156249848, 1},
        {EaseType::OutElastic, 0, 0.911611626, 1.01562499, 1},
        {EaseType::InOutElastic, 0, 0.0119694384, 0.5, 1},
        {EaseType::InBounce, 0, 0.02734375, 0.234375, 1},
        {EaseType::OutBounce, 0, 0.47265625, 0.765625, 1},
        {EaseType::InOutBounce, 0, 0.1171875, 0.5, 1},
    };
    ASSERT_EQ(std::size(rows), 31u);
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        EXPECT_NEAR(EaseLerpUtility::GetPercent(0, r.type), r.at0, 1e-6f);
        EXPECT_NEAR(EaseLerpUtility::GetPercent(0.25f, r.type), r.at25, 2e-6f);
        EXPECT_NEAR(EaseLerpUtility::GetPercent(0.5f, r.type), r.at50, 2e-6f);
        EXPECT_NEAR(EaseLerpUtility::GetPercent(1, r.type), r.at1, 1e-6f);
    }
}

// The upper halves of the in-out curves, at points where a wrong constant or power shows.
TEST(TimerEasing, InOutCurvesAboveTheMiddle) {
    struct Row {
        EaseType type;
        float at75, at90;
    };
    const Row rows[] = {
        {EaseType::InOutSine, 0.853553391, 0.975528258},
        {EaseType::InOutQuad, 0.875, 0.98},
        {EaseType::InOutCubic, 0.9375, 0.996},
        {EaseType::InOutQuart, 0.96875, 0.9992},
        {EaseType::InOutQuint, 0.984375, 0.99984},
        {EaseType::InOutExpo, 0.984375, 0.998046875},
        {EaseType::InOutCirc, 0.933012702, 0.989897949},
        {EaseType::InOutBack, 1.09968184, 1.03751855},
        {EaseType::InOutElastic, 0.988030556, 0.999660843},
        {EaseType::InOutBounce, 0.8828125, 0.97},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        EXPECT_NEAR(EaseLerpUtility::GetPercent(0.75f, r.type), r.at75, 2e-6f);
        EXPECT_NEAR(EaseLerpUtility::GetPercent(0.9f, r.type), r.at90, 2e-6f);
    }
}

TEST(TimerEasing, NamedSpecialValues) {
    EXPECT_EQ(EaseLerpUtility::GetPercent(0.5f, EaseType::InOutQuad), 0.5f);
    EXPECT_EQ(EaseLerpUtility::GetPercent(0.25f, EaseType::InQuad), 0.0625f);
    EXPECT_NEAR(EaseLerpUtility::GetPercent(0.2f, EaseType::InBack), -0.0465f, 1e-4f);
    for (float x : {0.1f, 0.15f, 0.2f, 0.4f, 0.45f, 0.5f})
        EXPECT_GT(EaseLerpUtility::GetPercent(x, EaseType::OutElastic), 1.0f) << x;
    EXPECT_LT(EaseLerpUtility::GetPercent(0.3f, EaseType::OutElastic), 1.0f);
    // Outside the enumeration the curve is 1: the value jumps to the target.
    for (int outside : {31, -1, 1000})
        EXPECT_EQ(EaseLerpUtility::GetPercent(0.1f, static_cast<EaseType>(outside)), 1.0f);
    // The bounce switches parabolas at 1/2.75, both giving 1 there.
    float edge = 1 / 2.75f;
    EXPECT_NEAR(EaseLerpUtility::GetPercent(edge, EaseType::OutBounce), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseLerpUtility::GetPercent(std::nextafter(edge, 0.0f), EaseType::OutBounce), 1.0f,
                1e-6f);
    // Each later bounce touches 1 at its end too.
    EXPECT_NEAR(EaseLerpUtility::GetPercent(2 / 2.75f, EaseType::OutBounce), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseLerpUtility::GetPercent(2.5f / 2.75f, EaseType::OutBounce), 1.0f, 1e-6f);
}

TEST(TimerEasing, EasedValueFunctionsHoldAtTheEndsWhileTheCurveOvershoots) {
    EaseFloatLerp in;
    in.easeType = EaseType::InBack;
    EXPECT_EQ(in.Value(10, 20, 0.2f, 0, 0), 10.0f);  // the curve is negative: held at the origin
    EaseFloatLerp out;
    out.easeType = EaseType::OutElastic;
    EXPECT_EQ(out.Value(10, 20, 0.15f, 0, 0), 20.0f);              // above 1: held at the target
    EXPECT_EQ(EaseFloatLerp().Value(10, 20, 0.25f, 0, 0), 12.5f);  // Linear by default

    EaseVector2Lerp v2;
    v2.easeType = EaseType::InQuad;
    EXPECT_EQ(v2.Value({0, 0}, {8, -16}, 0.5f, 0, 0), (Vec2{2, -4}));
    EaseVector3Lerp v3;
    v3.easeType = static_cast<EaseType>(99);
    EXPECT_EQ(v3.Value({1, 1, 1}, {2, 3, 4}, 0, 0, 0), (Vec3{2, 3, 4}));
    // The vector forms hold at the ends too.
    v2.easeType = EaseType::InBack;
    EXPECT_EQ(v2.Value({1, 2}, {8, -16}, 0.2f, 0, 0), (Vec2{1, 2}));
    v2.easeType = EaseType::OutElastic;
    EXPECT_EQ(v2.Value({1, 2}, {8, -16}, 0.15f, 0, 0), (Vec2{8, -16}));
    v3.easeType = EaseType::InBack;
    EXPECT_EQ(v3.Value({1, 1, 1}, {2, 3, 4}, 0.2f, 0, 0), (Vec3{1, 1, 1}));
    v3.easeType = EaseType::OutElastic;
    EXPECT_EQ(v3.Value({1, 1, 1}, {2, 3, 4}, 0.15f, 0, 0), (Vec3{2, 3, 4}));
}

class TimerEaseTimers : public ::testing::Test {
  protected:
    TimerEaseTimers() { testing::StepsOf(runner, 0.25); }
    test_support::Runner runner{{}, 0.25};
};

TEST_F(TimerEaseTimers, EaseTypeIsSetByTheConstructorAndSetEaseType) {
    EaseFloatTimer timer(true, EaseType::InQuad);  // unscaled
    timer.Initialize(0, 16, 1.0f);
    engine::Time::SetTimeScale(0);
    runner.Frames(3);  // two steps of real time
    EXPECT_EQ(timer.Current(), 4.0f);
    timer.SetEaseType(EaseType::OutQuad);
    EXPECT_EQ(timer.Current(), 12.0f);
    EaseVector3Timer byDefault;
    byDefault.Initialize({0, 0, 0}, {4, 4, 4}, 1.0f, false);
    EXPECT_EQ(byDefault.Current(), (Vec3{0, 0, 0}));
}

TEST_F(TimerEaseTimers, EaseTransformationMovesTheWorldPositionEachStep) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    engine::GameObject* obj = engine::GameObject::Create("Mover", parent->transform());
    obj->transform()->SetLocalPosition({1, 1, 0});
    EaseTransformation mover(obj->transform(), EaseType::InQuad);
    mover.InitializeByMoveVec({4, 0, 0}, 1.0f);
    EXPECT_EQ(mover.Origin(), (Vec3{11, 1, 0}));
    EXPECT_EQ(mover.Target(), (Vec3{15, 1, 0}));
    runner.Frames(3);  // two steps: percent 0.5, curve 0.25
    EXPECT_EQ(obj->transform()->position(), (Vec3{12, 1, 0}));
    runner.Frames(3);
    EXPECT_EQ(obj->transform()->position(), (Vec3{15, 1, 0}));
    EXPECT_TRUE(mover.Completed());

    mover.InitializeByTarget({11, 5, 0}, 0.5f);
    EXPECT_EQ(mover.Origin(), (Vec3{15, 1, 0}));
    engine::GameObject::Destroy(obj);
    runner.Frames(4);  // the transform is gone: the mover's steps do nothing
    mover.InitializeByTarget({0, 0, 0}, 1.0f);
    EXPECT_EQ(mover.Target(), (Vec3{11, 5, 0}));
}

TEST_F(TimerEaseTimers, EaseTransformationForRb2DMovesTheBodyInPhysicsSteps) {
    engine::GameObject* obj = engine::GameObject::Create("Body");
    auto* body = obj->AddComponent<engine::Rigidbody2D>();
    body->SetPosition({2, 3});
    body->velocity = {5, 5};
    EaseTransformationForRb2D mover(body);
    mover.InitializeByTarget({6, 3}, 1.0f);
    EXPECT_EQ(body->velocity, (Vec2{0, 0}));
    EXPECT_EQ(mover.Origin(), (Vec2{2, 3}));
    runner.Frames(2);  // one step asks for (3, 3); the move lands in the next physics step
    EXPECT_EQ(body->position(), (Vec2{2, 3}));
    runner.Frame();
    EXPECT_EQ(body->position(), (Vec2{3, 3}));
    runner.Frames(4);
    EXPECT_EQ(body->position(), (Vec2{6, 3}));

    mover.InitializeByMoveVec({0, -2}, 0.5f);
    EXPECT_EQ(mover.Target(), (Vec2{6, 1}));
}

}  // namespace
}  // namespace MyTimer
