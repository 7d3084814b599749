// The match core on the real match scene: play-mode record or presets, the start of the fight,
// the scores, the winner and the end scene 0.7 s after the end.
#include <gtest/gtest.h>

#include "battle/PlayModeConfig.h"
#include "tests/app/MatchFixture.h"

#include "ai/GameAI.h"

namespace {

using match_test::MatchFixture;

// No PlayModeConfig exists before the load here, in contrast to ComputerMatch below, so the core
// logs that it read none and keeps its presets.
TEST_F(MatchFixture, WithoutAPlayModeRecordThePresetsHold) {
    EXPECT_TRUE(runner.log().Contains("我没读到"));
    EXPECT_FALSE(core->ifAI);
    EXPECT_FALSE(core->_ifRandom);
    EXPECT_EQ(core->ai, nullptr);
    EXPECT_EQ(core->GetShop(), static_cast<Shop::IShop*>(shop));
    EXPECT_EQ(core->currentState, GameState::Shopping);
    EXPECT_FALSE(core->startButton->gameObject()->activeSelf());
    // The records start at 10 coins; their labels are the shop's and come from the layout.
    EXPECT_EQ(Player(Team::A).Coins(), 10);
    EXPECT_EQ(Player(Team::B).Coins(), 10);
    // Pointers are compared, not texts: the record must hold the shop's own label object.
    EXPECT_EQ(Player(Team::A).coinText.get(), shop->coinTextA.get());
    EXPECT_EQ(Player(Team::B).trans->gameObject()->name(), "PlayerB");
}

TEST_F(MatchFixture, StartButtonStartsTheFight) {
    // The listener collects each raise, so comparing with a one-element vector checks both the
    // winner and that the event came exactly once.
    std::vector<Team> winners;
    Services::ServiceLocator::Get<Services::EventSystem>()->AddListener(
        Services::EEvent::OnGameEnd, engine::Callback<Team>([&](Team t) { winners.push_back(t); }));
    // Called directly, without any purchase, which is why the lanes are still empty when the fight
    // begins.
    core->FightReady();
    EXPECT_TRUE(runner.log().Contains("FightReady"));
    // The click below needs a visible button, so the test stops here if it is hidden.
    ASSERT_TRUE(core->startButton->gameObject()->activeSelf());
    runner.Click(Centre(core->startButton->gameObject()));
    EXPECT_EQ(core->currentState, GameState::Fighting);
    EXPECT_FALSE(core->startButton->gameObject()->activeSelf());
    EXPECT_NE(std::find(runner.log().entries.begin(), runner.log().entries.end(),
                        engine::LogEntry{engine::LogLevel::Warning, "进入对战阶段"}),
              runner.log().entries.end());
    // The lanes were started: with no horse on any lane the fight ends in its first step.
    EXPECT_EQ(winners, std::vector<Team>{Team::None});
}

// Points added to A and B, and the winner they must give; Team::None stands for a draw.
struct EndCase {
    int a, b;
    Team winner;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of EndCase. A
// failing case then reads "3:1" and not as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.a << ":" << c.b;
}

// MatchFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GameEnd : public MatchFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEnd, RaisesTheWinnerAtOnceAndLoadsTheEndScene07SecondsLater) {
    const EndCase& c = GetParam();
    // AddScore adds to a score that starts at 0, so the totals equal the amounts. The 0:1 case
    // also covers adding nothing.
    core->AddScore(Team::A, c.a);
    core->AddScore(Team::B, c.b);
    EXPECT_EQ(core->GetScore(Team::A), c.a);
    EXPECT_EQ(core->GetScore(Team::B), c.b);
    // Reads the text from the scene by its path under UICanvas, so the check covers the label on
    // screen and not just the stored score.
    auto label = [](const char* path) {
        return engine::GameObject::Find("UICanvas")
            ->transform()
            ->Find(path)
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text();
    };
    EXPECT_EQ(label("ScoreUI/TeamABg/ScoreText"), std::to_string(c.a));
    EXPECT_EQ(label("ScoreUI/TeamBBg/ScoreText"), std::to_string(c.b));

    std::vector<Team> winners;
    Services::ServiceLocator::Get<Services::EventSystem>()->AddListener(
        Services::EEvent::OnGameEnd, engine::Callback<Team>([&](Team t) { winners.push_back(t); }));
    // Taken on the world's clock with no frame between it and OnGameEnd, so the wait is measured
    // from the end itself.
    double endedAt = runner.world().time().time;
    core->OnGameEnd();
    EXPECT_EQ(winners, std::vector<Team>{c.winner});
    // The event is raised inside the call, while the match scene is still the active one; the load
    // comes later.
    EXPECT_EQ(runner.world().activeScene()->buildIndex(), 1);

    ASSERT_TRUE(
        runner.RunUntil([&] { return runner.world().activeScene()->buildIndex() == 3; }, 120));
    double waited = runner.world().time().time - endedAt;
    // The small tolerance absorbs rounding in the summed frame times. The upper bound allows two
    // frames of 1/60 s, so a delay of 0.7 s must end before about 0.733 s.
    EXPECT_GE(waited, GameCore::kEndSceneDelay - 1e-6);
    EXPECT_LT(waited, GameCore::kEndSceneDelay + 2.0 / 60);
    // Checked for each case, so the sound is expected after a draw too.
    auto& sounds = runner.backend().playedSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "endwin"), sounds.end()) << "the win sound";
}

INSTANTIATE_TEST_SUITE_P(Core, GameEnd,
                         ::testing::Values(EndCase{2, 2, Team::None}, EndCase{3, 1, Team::A},
                                           EndCase{0, 1, Team::B}));

TEST_F(MatchFixture, ScoresOfTeamNoneFail) {
    EXPECT_THROW(core->AddScore(Team::None, 1), std::out_of_range);
    EXPECT_THROW(core->GetScore(Team::None), std::out_of_range);
}

// A match started from the menu's choice: against the computer at Hard.
class ComputerMatch : public MatchFixture {
  protected:
    // Not owned here: the component belongs to its game object, which survives the scene load, so
    // the pointer can still be read after the match.
    Cores::PlayModeConfig* config = nullptr;
    void BeforeLoad() override {
        config =
            engine::GameObject::Create("PlayModeConfig")->AddComponent<Cores::PlayModeConfig>();
        config->SetPlayModeConfig(true, AI::AIMode::Hard, false);
        runner.Frame();  // its first frame keeps it across the load
    }
};

TEST_F(ComputerMatch, ReadsTheRecordAndCreatesTheOpponentForTeamB) {
    EXPECT_TRUE(runner.log().Contains("读到了配置文件,aiMode是Hard"));
    EXPECT_TRUE(runner.log().Contains("Hard"));
    EXPECT_FALSE(runner.log().Contains("我没读到"));
    EXPECT_TRUE(core->ifAI);
    EXPECT_EQ(core->aiMode, AI::AIMode::Hard);
    // The cast checks the concrete type as well: a missing opponent or one of another class gives
    // null.
    auto* ai = dynamic_cast<AI::GameAI*>(core->ai.get());
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->Enabled());
    // The presets give 10 coins, so 11 shows that the level's table was applied to B.
    EXPECT_EQ(Player(Team::B).Coins(), 11) << "Hard's coins from the tables";
    EXPECT_TRUE(runner.log().Contains("AI模式开始了:AI.GameAI"));
    EXPECT_TRUE(runner.log().Contains("PlayerInfo    B     Hard"));
    // The record follows the match's end: a win of A raises the random mode's level.
    core->AddScore(Team::A, 1);
    // At 1:0 A wins. The random mode's level is a field apart from the Hard chosen for this match,
    // which is why it can become Normal.
    core->OnGameEnd();
    EXPECT_EQ(config->randomModeDifficulty, AI::AIMode::Normal);
}

TEST(PlayerInfoTest, LabelsAreWrittenByThePropertiesOnly) {
    // Declared first and so destroyed last, after the records that point at its objects.
    engine::World world;
    engine::GameObject* obj = engine::GameObject::Create("Labels");
    auto* coins = obj->AddComponent<engine::Text>();
    auto* score = obj->AddComponent<engine::Text>();
    coins->SetText("layout");
    score->SetText("layout");
    // Constructing with 10 coins must not touch the labels; they change on the first Set call.
    PlayerInfo p(10, Team::A, obj->transform(), coins, score);
    EXPECT_EQ(coins->text(), "layout");
    EXPECT_EQ(score->text(), "layout");
    p.SetCoins(7);
    p.SetScores(2);
    EXPECT_EQ(coins->text(), "7");
    EXPECT_EQ(score->text(), "2");

    // Null labels are allowed: the setters still store the values and have no text to write.
    PlayerInfo unlabelled(10, Team::B, obj->transform(), nullptr, nullptr);
    unlabelled.SetCoins(3);
    unlabelled.SetScores(1);
    EXPECT_EQ(unlabelled.Coins(), 3);
    EXPECT_EQ(unlabelled.Scores(), 1);
}

}  // namespace
