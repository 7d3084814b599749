// Placement of a held horse by a click on a lane's start marker.
#include "tests/app/MatchFixture.h"

namespace {

using match_test::MatchFixture;

// Both halves check that a refused click costs nothing: the horse stays in the putter's hand, the
// lane end stays empty and the turn does not pass.
TEST_F(MatchFixture, ClicksOnTheOtherSidesMarkerOrOnNothingKeepTheHorseHeld) {
    PickByClicks(EHorse::初级骑士);
    Horse* horse = Putter().HeldHorse();
    ASSERT_NE(horse, nullptr);
    runner.Click(MarkerScreen(1, "RightStart"));
    runner.Click({960, 540});  // between the markers: no collider
    EXPECT_EQ(Putter().HeldHorse(), horse);
    EXPECT_EQ(Lane(1).GetHorse(Team::A), nullptr);
    EXPECT_EQ(shop->curTeam, Team::A);

    runner.Click(MarkerScreen(1, "LeftStart"));
    ASSERT_EQ(Lane(1).GetHorse(Team::A), horse);

    // A's placement passed the turn to B, so the same check runs mirrored: now the left marker
    // refuses and the right one accepts.
    PickByClicks(EHorse::初级骑士);  // team B's
    Horse* other = Putter().HeldHorse();
    runner.Click(MarkerScreen(3, "LeftStart"));
    EXPECT_EQ(Putter().HeldHorse(), other);
    runner.Click(MarkerScreen(3, "RightStart"));
    EXPECT_EQ(Lane(3).GetHorse(Team::B), other);
}

TEST_F(MatchFixture, SuccessfulPlacementRestoresTheScaleAtTheStartPoint) {
    PickByClicks(EHorse::荒原豚);
    Horse* horse = Putter().HeldHorse();
    // Read while the horse is still held, because the held horse itself is scaled to zero and
    // cannot supply the value expected after placement.
    EXPECT_EQ(Putter().cacheScale, (engine::Vec3{1, 1, 1}));
    runner.Click(MarkerScreen(4, "LeftStart"));
    EXPECT_EQ(Putter().HeldHorse(), nullptr);
    EXPECT_EQ(horse->transform()->localScale(), Putter().cacheScale);
    engine::Vec2 start = Lane(4).GetInfo(Team::A)->startPoint;
    EXPECT_EQ(horse->transform()->position(), (engine::Vec3{start.x, start.y, 0}));
}

TEST_F(MatchFixture, AnOccupiedEndRefusesAndTheHorseStaysHeldWithItsCoinsSpent) {
    PickByClicks(EHorse::初级骑士);
    runner.Click(MarkerScreen(2, "LeftStart"));
    // B's move hands the turn back to A, whose first horse still occupies the left end of lane 2.
    Put(EHorse::初级骑士, 1);  // B
    PickByClicks(EHorse::中级骑士);
    Horse* horse = Putter().HeldHorse();
    runner.Click(MarkerScreen(2, "LeftStart"));
    EXPECT_EQ(Putter().HeldHorse(), horse);
    EXPECT_EQ(horse->transform()->localScale(), (engine::Vec3{0, 0, 0}));
    // Coins go at the pick, not at the placement: 10 - 1 - 2 = 7, and the refused click gives
    // nothing back.
    EXPECT_EQ(Player(Team::A).Coins(), 7);
    EXPECT_EQ(shop->curTeam, Team::A);
    runner.Click(MarkerScreen(5, "LeftStart"));
    EXPECT_EQ(Lane(5).GetHorse(Team::A), horse);
}

TEST_F(MatchFixture, OnlyTheFrameInWhichTheButtonGoesDownCounts) {
    PickByClicks(EHorse::初级骑士);
    Horse* horse = Putter().HeldHorse();
    // The press lands where there is no collider, and a frame runs before the pointer moves, so
    // the press is spent away from the marker.
    runner.PointerDown({960, 540});
    runner.Frame();
    runner.MovePointer(MarkerScreen(1, "LeftStart"));  // dragged onto the marker, still held
    runner.Frames(3);
    EXPECT_EQ(Putter().HeldHorse(), horse);
    runner.PointerUp(MarkerScreen(1, "LeftStart"));
    runner.Frame();
    EXPECT_EQ(Putter().HeldHorse(), horse);
    // A fresh press on the same marker places the horse, which shows that the marker itself was
    // not what refused it before.
    runner.Click(MarkerScreen(1, "LeftStart"));
    EXPECT_EQ(Lane(1).GetHorse(Team::A), horse);
}

}  // namespace
