// Statuses: the twelve-row table, fresh instances versus templates, unknown kinds, and the
// Freeze lifetime on scaled game time.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/StatusFactory.h"
#include "engine/Time.h"
#include "tests/engine/TestRunner.h"

namespace {

class StatusTest : public ::testing::Test {
  protected:
    // Members are built in this order, so the runner exists before the factory is made and
    // outlives the pointer to it.
    test_support::Runner runner{battle_test::Assets()};
    StatusFactory* factory = battle_test::MakeService<StatusFactory>("StatusFactory");
};

}  // namespace

TEST(Status, ConstructorTakesRepeatableBeforeTheBuffers) {
    // The two flags differ and so do the two numbers, so swapping either pair of arguments would
    // be caught.
    Status s(EStatus::Giant, true, false, 3, 4);
    EXPECT_EQ(s.statusTag, EStatus::Giant);
    EXPECT_TRUE(s.ifTmp);
    EXPECT_FALSE(s.repeatable);
    EXPECT_EQ(s.damageBuffer, 3);
    EXPECT_EQ(s.speedBuffer, 4);
    // A status built by hand has no countdown; the Freeze that the factory hands out does.
    EXPECT_EQ(s.Timer(), nullptr);
}

TEST_F(StatusTest, TableRowsInOrder) {
    struct Row {
        EStatus tag;
        bool ifTmp, repeatable;
        int damage, speed;
        bool timed;
    };
    // The columns are tag, temporary, repeatable, damage, speed and timed. Freeze is the only
    // timed row; it starts out not temporary and becomes so when its countdown ends.
    const Row rows[] = {
        {EStatus::Die, false, false, 0, 0, false},
        {EStatus::End, false, false, 0, 0, false},
        {EStatus::Storm, false, false, 2, 0, false},
        {EStatus::Growth, false, true, 1, 0, false},
        {EStatus::Coach, false, false, 1, 0, false},
        {EStatus::Savior, false, true, 2, 0, false},
        {EStatus::Boomed, false, true, -1, 0, false},
        {EStatus::Logistics, true, true, 1, 0, false},
        {EStatus::Rush, true, true, 1, 0, false},
        {EStatus::Freeze, false, true, 0, 0, true},
        {EStatus::FireHorse, false, false, 0, 1, false},
        {EStatus::Giant, false, true, 0, 0, false},
    };
    std::vector<EStatus> order;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(ToText(r.tag)));
        order.push_back(r.tag);
        auto s = factory->GetStatus(r.tag);
        EXPECT_EQ(s->statusTag, r.tag);
        EXPECT_EQ(s->ifTmp, r.ifTmp);
        EXPECT_EQ(s->repeatable, r.repeatable);
        EXPECT_EQ(s->damageBuffer, r.damage);
        EXPECT_EQ(s->speedBuffer, r.speed);
        EXPECT_EQ(s->Timer() != nullptr, r.timed);
        EXPECT_EQ(factory->GetTemplateStatus(r.tag).repeatable, r.repeatable);
    }
    // The collected tags must equal the factory's list exactly, so a kind added, dropped or moved
    // there fails here until this table follows.
    EXPECT_EQ(factory->Kinds(), order);
}

TEST_F(StatusTest, FreshInstancesAndOneTemplatePerKind) {
    auto a = factory->GetStatus(EStatus::Rush);
    auto b = factory->GetStatus(EStatus::Rush);
    // An assertion, because the writes below prove nothing if both names stand for one object.
    ASSERT_NE(a, b);
    a->damageBuffer = 9;
    a->speedBuffer = 9;
    // The 9 written to the first instance must reach neither the second one nor the template; both
    // stay at Rush's 1.
    EXPECT_EQ(b->damageBuffer, 1);
    EXPECT_EQ(factory->GetTemplateStatus(EStatus::Rush).damageBuffer, 1);
    // The addresses are compared, not the values: a template is one shared object that is returned
    // again on each call.
    EXPECT_EQ(&factory->GetTemplateStatus(EStatus::Coach),
              &factory->GetTemplateStatus(EStatus::Coach));
    EXPECT_FALSE(factory->GetTemplateStatus(EStatus::Coach).repeatable);
}

TEST_F(StatusTest, UnknownKindsFail) {
    auto unknown = static_cast<EStatus>(42);
    try {
        factory->GetStatus(unknown);
        // Reached only if nothing was thrown. The try block is used here so that the message can
        // be checked as well as the type.
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown Status type");
    }
    EXPECT_THROW(factory->GetTemplateStatus(unknown), std::invalid_argument);
}

TEST_F(StatusTest, FreezeBecomesTemporaryAfterThreeSecondsOfGameTime) {
    runner.Frame();
    auto freeze = factory->GetStatus(EStatus::Freeze);
    const double created = engine::Time::time();
    runner.RunSeconds(2.9);
    EXPECT_FALSE(freeze->ifTmp);
    ASSERT_TRUE(runner.RunUntil([&] { return freeze->ifTmp; }, 60));
    double elapsed = engine::Time::time() - created;
    // The small allowance covers rounding in the summed frame times; the freeze must not end
    // early.
    EXPECT_GE(elapsed, 3.0 - 1e-6);
    // The countdown's first step comes in the frame after the one that attached it.
    EXPECT_LE(elapsed, 3.0 + 2.5 * runner.frameTime());
}

TEST_F(StatusTest, FreezeNeverExpiresWhilePaused) {
    auto freeze = factory->GetStatus(EStatus::Freeze);
    runner.RunSeconds(1);
    engine::Time::SetTimeScale(0);
    runner.Frames(600);  // ten seconds of real time
    EXPECT_FALSE(freeze->ifTmp);
    engine::Time::SetTimeScale(1);
    // Together with the second before the pause this makes 2.9 s of game time, just short of the
    // limit. The next 0.2 s bring it to 3.1 s, enough to cover the countdown's late start too.
    runner.RunSeconds(1.9);
    EXPECT_FALSE(freeze->ifTmp);
    runner.RunSeconds(0.2);
    EXPECT_TRUE(freeze->ifTmp);
}

TEST_F(StatusTest, ARemovedStatusTakesItsTimerAlong) {
    auto freeze = factory->GetStatus(EStatus::Freeze);
    // One frame with the status alive, so that it is removed while its countdown is under way.
    runner.Frame();
    freeze.reset();  // the countdown must not fire into a freed status
    // Well past the 3 s at which the countdown would have ended.
    runner.RunSeconds(4);
    // There is no value left to check: the test passes by getting here without a crash.
    SUCCEED();
}
