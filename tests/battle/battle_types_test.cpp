// The battle vocabulary: the identifier texts of the kinds are resource names and log texts.
#include <gtest/gtest.h>

#include "battle/BattleTypes.h"
#include "engine/Log.h"

// Checks the conversions between kinds, teams and text in both directions, what out-of-range
// values and unknown texts give, and which team opposes which.
TEST(BattleTypes, EveryKindRoundTripsThroughItsIdentifierText) {
    for (int i = 0; i < kHorseKindCount; ++i) {
        auto kind = static_cast<EHorse>(i);
        auto text = ToText(kind);
        ASSERT_FALSE(text.empty()) << i;
        EXPECT_EQ(ParseHorse(text), kind) << text;
    }
    EXPECT_EQ(ToText(EHorse::淑女), "淑女");
    EXPECT_EQ(ToText(EHorse::魔山), "魔山");
    // A value without an identifier gives an empty text instead of failing.
    EXPECT_EQ(ToText(static_cast<EHorse>(22)), "");
    // Parsing takes whole identifiers: neither a prefix nor a trailing space is forgiven.
    EXPECT_EQ(ParseHorse("淑"), std::nullopt);
    EXPECT_EQ(ParseHorse("淑女 "), std::nullopt);
}

TEST(BattleTypes, LogLinesPrintIdentifiers) {
    EXPECT_EQ(engine::Log::Format("{0}/{1}/{2}", EHorse::刽子手, Team::B, GameState::Fighting),
              "刽子手/B/Fighting");
    EXPECT_EQ(engine::Log::Format("Team{0}", Team::None), "TeamNone");
}

TEST(BattleTypes, OpponentTeams) {
    EXPECT_EQ(OpponentTeam(Team::A), Team::B);
    EXPECT_EQ(OpponentTeam(Team::B), Team::A);
    // None has no opponent, so it maps to itself.
    EXPECT_EQ(OpponentTeam(Team::None), Team::None);
    EXPECT_EQ(ParseTeam("B"), Team::B);
    EXPECT_EQ(ParseTeam("C"), std::nullopt);
}
