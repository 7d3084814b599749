// What the match screens say: the banner's words in every phase, the lane summary's words for
// what a lane saw, the end scene's verdict and next level, and pop-ups kept inside the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ui/KeepOnScreen.h"
#include "frontend/EndChoices.h"
#include "frontend/LaneReport.h"
#include "frontend/MatchView.h"
#include "frontend/Widgets.h"
#include "tests/frontend/FrontendFixture.h"

namespace {


// The rows vary one input at a time where they can. With `twoPlayers` false, Team::A reads as 你
// and Team::B as 电脑 instead of A队 and B队. `holding` changes the step from choosing a horse to
// placing it on a lane.
TEST(MatchText, TheBannerNamesTheSideAndTheNextStepInEveryPhase) {
    struct Case {
        bool twoPlayers;
        GameState state;
        // Takes precedence over the turn while still Shopping: the fifth row has Team::B to move,
        // yet the text names no side and only asks for the click that starts the fight.
        bool fightReady;
        Team turn;
        bool holding;
        const char* text;
    } cases[] = {
        {true, GameState::Shopping, false, Team::A, false, "轮到A队 · 选一匹马"},
        {true, GameState::Shopping, false, Team::B, true, "轮到B队 · 放到你这一侧的一条路上"},
        {false, GameState::Shopping, false, Team::A, false, "轮到你 · 选一匹马"},
        {false, GameState::Shopping, false, Team::B, false, "轮到电脑 · 选一匹马"},
        {true, GameState::Shopping, true, Team::B, false, "点击开始对战"},
        {false, GameState::Fighting, false, Team::A, false, "对战中"},
    };
    // A fresh view for each row, so `randomLevel` keeps its default and LevelText must be empty.
    for (const Case& c : cases) {
        MatchView v;
        v.twoPlayers = c.twoPlayers;
        v.state = c.state;
        v.fightReady = c.fightReady;
        v.turn = c.turn;
        v.holding = c.holding;
        EXPECT_EQ(matchtext::BannerText(v), c.text);
        EXPECT_EQ(matchtext::LevelText(v), "");
    }
    MatchView random;
    random.randomLevel = AI::AIMode::Hard;
    EXPECT_EQ(matchtext::LevelText(random), "随机模式 · Hard");
}

// Fills only what a horse brings to a lane. Outcome flags and the score keep their defaults, so
// each case below sets just the ones it is about. `ori` and `damage` differ only where a skill
// changed the damage.
LaneSide Side(EHorse kind, int ori, int damage) {
    LaneSide s;
    s.present = true;
    s.kind = kind;
    s.oriDamage = ori;
    s.damage = damage;
    return s;
}

TEST(LaneText, EachLaneSaysWhoScoredOrWhyNobodyDid) {
    struct Case {
        const char* name;
        LaneLog log;
        bool twoPlayers;
        const char* text;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, true, "空路"});
    {
        // Index 0 is Team::A's side and index 1 Team::B's. The kill is recorded apart from the
        // sides, so its killer and damages have to agree with them here.
        LaneLog l;
        l.sides = {Side(EHorse::高级骑士, 4, 4), Side(EHorse::中级骑士, 3, 3)};
        l.sides[0].arrived = true;
        l.sides[0].score = 1;
        l.sides[1].died = true;
        l.kill = true;
        l.killer = Team::A;
        l.killerDamage = 4;
        l.victimDamage = 3;
        cases.push_back({"kill", l, false, "你得分 · 高级骑士击败中级骑士（伤害 4 对 3）"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::中级骑士, 3, 3), Side(EHorse::中级骑士, 3, 3)};
        // Only `tie` is set, with neither side dead or arrived. Both horses are of one kind, but
        // the text gives just the damages, so no team prefix is needed.
        l.tie = true;
        cases.push_back({"tie of twins", l, true, "平局 · 伤害相同（3 对 3）"});
    }
    {
        LaneLog l;
        // Side 0 stays absent, which gives 对面无马. A score of 2 is spelled out as 得2分, while a score
        // of 1 reads simply 得分.
        l.sides[1] = Side(EHorse::冠军, 2, 2);
        l.sides[1].arrived = true;
        l.sides[1].score = 2;
        cases.push_back({"unopposed champion", l, false, "电脑得2分 · 对面无马"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::小孩, 1, 1), Side(EHorse::飓风, 3, 3)};
        // Notes on skills follow the verdict in side order. Damage equals `oriDamage` on both
        // sides, so no damage note appears.
        l.sides[0].frozen = true;
        l.sides[1].arrived = true;
        l.sides[1].score = 1;
        l.sides[1].silenced = true;
        cases.push_back({"frozen opponent", l, true, "B队得分 · 小孩被冻住 · 飓风被沉默"});
    }
    {
        LaneLog l;
        // Two horses of one kind would be indistinguishable by name, so each gets its team in
        // front. Damage going from 1 to 5 and from 1 to 2 adds one note per side.
        l.sides = {Side(EHorse::小孩, 1, 5), Side(EHorse::小孩, 1, 2)};
        l.sides[0].arrived = true;
        l.sides[0].score = 1;
        l.sides[1].died = true;
        l.kill = true;
        l.killer = Team::A;
        l.killerDamage = 5;
        l.victimDamage = 2;
        cases.push_back({"twins with skills", l, true,
                         "A队得分 · A队的小孩击败B队的小孩（伤害 5 对 2） · A队的小孩伤害 1→5 · "
                         "B队的小孩伤害 1→2"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::淑女, 1, 1), Side(EHorse::初级骑士, 2, 2)};
        l.sides[0].arrived = l.sides[1].arrived = true;
        l.sides[0].score = l.sides[1].score = 1;
        cases.push_back({"both through", l, true, "双方都得分 · 没有交手"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::初级骑士, 2, 2), Side(EHorse::初级骑士, 2, 2)};
        // Both died but neither `kill` nor `tie` is set, which separates this wording from the tie
        // above.
        l.sides[0].died = l.sides[1].died = true;
        cases.push_back({"both dead", l, true, "无人得分 · 同归于尽"});
    }
    for (const Case& c : cases)
        EXPECT_EQ(lanereport::LaneText(c.log, c.twoPlayers), c.text) << c.name;
}

// The second argument is whether two people play: without it the verdict is Team::A's, so a win
// for Team::B reads 失败. The top level has no next one and gives nullopt.
TEST(EndText, TheVerdictIsFromThePlayersSideAndTheLevelsRiseToTheTop) {
    EXPECT_EQ(EndChoices::VerdictText(Team::A, false), "胜利");
    EXPECT_EQ(EndChoices::VerdictText(Team::B, false), "失败");
    EXPECT_EQ(EndChoices::VerdictText(Team::None, false), "平局");
    EXPECT_EQ(EndChoices::VerdictText(Team::A, true), "A队获胜");
    EXPECT_EQ(EndChoices::VerdictText(Team::B, true), "B队获胜");
    EXPECT_EQ(EndChoices::VerdictText(Team::None, true), "平局");
    EXPECT_EQ(EndChoices::NextLevel(AI::AIMode::Easy), AI::AIMode::Normal);
    EXPECT_EQ(EndChoices::NextLevel(AI::AIMode::Hard), AI::AIMode::ExtremeHard);
    EXPECT_EQ(EndChoices::NextLevel(AI::AIMode::ExtremeHard), std::nullopt);
}

TEST(KeepOnScreen, APopUpPastAnEdgeMovesJustInsideAndOneInsideStays) {
    engine::headless::HeadlessRunner runner{frontend_test::Assets()};
    runner.world().SetBuildList(
        {{"Empty", "Scenes/Empty.scene", [](engine::Scene&) {
              engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
          }}});
    runner.world().LoadSceneNow(0);
    runner.Frame();
    engine::GameObject* canvas = widgets::OverlayCanvas("Canvas", 0);
    // The pop-up is 400 by 200 with a central pivot, so its centre must stay 200 from the sides
    // and 100 from the top and bottom of a 1920 by 1080 screen. At x 1900 its right edge would be
    // at 2100, so the centre moves back to 1720.
    struct Case {
        engine::Vec2 position;  // from the bottom left, pivot at the centre
        engine::Vec2 expected;
    } cases[] = {
        {{1900, 540}, {1920 - 200, 540}},  // past the right edge
        {{50, 1060}, {200, 1080 - 100}},   // past the left and the top
        {{960, 540}, {960, 540}},          // inside
    };
    for (const Case& c : cases) {
        auto* rt = widgets::Rect("Pop", canvas->transform(), {0, 0}, c.position, {400, 200})
                       ->GetComponent<engine::RectTransform>();
        // Moves the rect in place, so the position is read only afterwards.
        engine::KeepOnScreen(*rt);
        EXPECT_EQ(rt->anchoredPosition(), c.expected);
    }
}

}  // namespace
