// The menu as a player uses it: each mode's record after its buttons, the transition animation
// and the scene it loads, the panels, the help pages, and the run's kept services on a return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "app/MenuScene.h"
#include "battle/PlayModeConfig.h"
#include "engine/Animator.h"
#include "engine/ui/Graphic.h"
#include "frontend/BGM.h"
#include "frontend/HelpButton.h"
#include "frontend/MenuLogic.h"
#include "frontend/SoundControl.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"
#include "tests/engine/TestRunner.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using AI::AIMode;
using frontend_test::At;
using frontend_test::ClickWidget;
using Services::ServiceLocator;

// The menu is the real scene here, while the other three are built as one named marker object
// each, so a mode's load can be checked without running a match.
struct Menu : ::testing::Test {
    test_support::Runner runner{frontend_test::Assets()};
    std::vector<int> loads;  // BeforeLoadScene indices

    void SetUp() override {
        fivelanes::WireGame();
        // The inner function runs when its scene is loaded, after SetUp has returned, so it holds
        // the name pointer by value. The names are string literals and outlive it.
        auto marker = [](const char* name) {
            return [name](engine::Scene&) { engine::GameObject::Create(name); };
        };
        // A scene's place in this list is its build index: menu 0, match 1, random match 2, end 3.
        // ModeCase::scene and the recorded loads use these numbers, so reordering the list breaks
        // them.
        runner.world().SetBuildList(
            {{"Menu", "Scenes/Menu.scene", fivelanes::BuildMenuScene},
             {"Game", "Scenes/Game.scene", marker("GameMarker")},
             {"RandomGame", "Scenes/RandomGame.scene", marker("RandomMarker")},
             {"End", "Scenes/End.scene", marker("EndMarker")}});
        runner.world().LoadSceneNow(0);
        runner.Frame();
        // Added after the menu has been loaded, so the fixture's own load is not in the list and a
        // test starts with it empty.
        ServiceLocator::Get<Services::EventSystem>()->AddListener(
            Services::EEvent::BeforeLoadScene,
            engine::Callback<int>([this](int index) { loads.push_back(index); }));
    }
    // Looked up on every call rather than stored, so a check after a scene change sees whichever
    // record is registered then.
    Cores::PlayModeConfig* Config() { return ServiceLocator::Get<Cores::PlayModeConfig>(); }
    // A path that finds nothing counts as not active, and so does an object under an inactive
    // parent. Only a true result shows that the object exists.
    bool Active(const std::string& path) {
        engine::GameObject* obj = At(runner.world(), path);
        return obj && obj->activeInHierarchy();
    }
};

// One way to start a match: what is pressed, what the record must then hold, and which transition
// and scene follow.
struct ModeCase {
    const char* name;
    // Paths below MenuCanvas, pressed in order. The computer levels need two presses, since their
    // buttons are on a panel that AIButton opens first.
    std::vector<std::string> clicks;
    bool ifAI;
    AIMode mode;
    bool ifRandom;
    const char* anim;
    int scene;
};

// Menu already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
struct MenuMode : Menu, ::testing::WithParamInterface<ModeCase> {};

// The record is first filled with the opposite of the expected one. For the Hard row (true, Hard,
// false) it starts as false, Normal, true, so a field the buttons leave alone fails its check.
TEST_P(MenuMode, WritesItsRecordPlaysItsAnimationAndLoadsItsScene) {
    const ModeCase& c = GetParam();
    // A record left by an earlier, different choice: every field must be rewritten.
    Config()->SetPlayModeConfig(!c.ifAI, c.mode == AIMode::Normal ? AIMode::Hard : AIMode::Normal,
                                !c.ifRandom);
    for (const std::string& click : c.clicks) ClickWidget(runner, "MenuCanvas/" + click);

    // Checked while the menu is still the active scene, so the presses themselves must have
    // written the record, not the load that follows.
    EXPECT_EQ(Config()->IfAI(), c.ifAI);
    EXPECT_EQ(Config()->AIMode(), c.mode);
    EXPECT_EQ(Config()->IfRandom(), c.ifRandom);
    // The mode buttons sit under Buttons and AIModePanel, so with both hidden no second mode can
    // be pressed during the transition.
    for (const char* hidden : {"Buttons", "AIModePanel", "HelpPanel"})
        EXPECT_FALSE(Active(std::string("MenuCanvas/") + hidden)) << hidden;
    auto* animator = At(runner.world(), "MenuCanvas")->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->currentState(), c.anim);
    EXPECT_TRUE(animator->playing());
    EXPECT_TRUE(loads.empty());  // not before the animation ends

    // An assertion, because the checks below mean nothing if the scene never arrives within the
    // limit.
    ASSERT_TRUE(runner.RunUntil(
        [&] { return runner.world().activeScene()->buildIndex() == c.scene; }, 120));
    // Compares the whole list, so a load announced twice fails as well as a wrong index.
    EXPECT_EQ(loads, std::vector<int>{c.scene});
    // The choice survives into the match scene.
    EXPECT_EQ(Config()->IfAI(), c.ifAI);
    EXPECT_EQ(Config()->AIMode(), c.mode);
    EXPECT_EQ(Config()->IfRandom(), c.ifRandom);
}

// The name of each row becomes the test's suffix, so it must be unique and made of letters and
// digits. The TwoPlayers row expects Easy although no computer plays: the level is reset too, not
// left as it was.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuMode,
    ::testing::Values(
        ModeCase{"TwoPlayers", {"Buttons/StartButton"}, false, AIMode::Easy, false, "MenuAnim", 1},
        ModeCase{"Easy",
                 {"Buttons/AIButton", "AIModePanel/EasyButton"},
                 true,
                 AIMode::Easy,
                 false,
                 "MenuAnim",
                 1},
        ModeCase{"Normal",
                 {"Buttons/AIButton", "AIModePanel/NormalButton"},
                 true,
                 AIMode::Normal,
                 false,
                 "MenuAnim",
                 1},
        ModeCase{"Hard",
                 {"Buttons/AIButton", "AIModePanel/HardButton"},
                 true,
                 AIMode::Hard,
                 false,
                 "MenuAnim",
                 1},
        ModeCase{"ExtremeHard",
                 {"Buttons/AIButton", "AIModePanel/ExtremeHardButton"},
                 true,
                 AIMode::ExtremeHard,
                 false,
                 "MenuAnim",
                 1},
        ModeCase{"Random",
                 {"Buttons/RandomButton"},
                 true,
                 AIMode::Easy,
                 true,
                 "MenuAnimToRandomMode",
                 2}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(Menu, PanelsToggleAndHelpPagesSwitch) {
    // The same button opens the panel and closes it again.
    ClickWidget(runner, "MenuCanvas/Buttons/AIButton");
    EXPECT_TRUE(Active("MenuCanvas/AIModePanel"));
    ClickWidget(runner, "MenuCanvas/Buttons/AIButton");
    EXPECT_FALSE(Active("MenuCanvas/AIModePanel"));

    ClickWidget(runner, "MenuCanvas/Buttons/HelpButton");
    ASSERT_TRUE(Active("MenuCanvas/HelpPanel"));
    EXPECT_TRUE(Active("MenuCanvas/HelpPanel/Pages/Page1"));
    EXPECT_FALSE(Active("MenuCanvas/HelpPanel/Pages/Page4"));

    // The fourth page: the horses costing one coin, with the catalogue's pictures and texts.
    ClickWidget(runner, "MenuCanvas/HelpPanel/Tabs/Tab4");
    EXPECT_FALSE(Active("MenuCanvas/HelpPanel/Pages/Page1"));
    EXPECT_TRUE(Active("MenuCanvas/HelpPanel/Pages/Page4/小孩"));
    // The picture lies beside Pages, not inside a page, so the tab press has to change its texture
    // as well as the active page.
    auto* picture =
        At(runner.world(), "MenuCanvas/HelpPanel/Picture")->GetComponent<engine::Image>();
    ASSERT_NE(picture->texture, nullptr);
    EXPECT_EQ(picture->texture->name, "Coin");
    auto* desc = At(runner.world(), "MenuCanvas/HelpPanel/Pages/Page4/初级骑士/Desc")
                     ->GetComponent<engine::Text>();
    EXPECT_EQ(desc->text(), "无特殊技能");
    // Looks for one word of the text only, so the rest of the description may be reworded without
    // breaking this test.
    EXPECT_NE(At(runner.world(), "MenuCanvas/HelpPanel/Pages/Page4/小孩/Desc")
                  ->GetComponent<engine::Text>()
                  ->text()
                  .find("成长"),
              std::string::npos);
    // Every kind of the catalogue has its card on one of the pages.
    for (const char* kind : {"冠军", "魔山", "暴风雨", "蛇牙"})
        EXPECT_TRUE(runner.world().activeScene()->FindObject(kind, true)) << kind;

    ClickWidget(runner, "MenuCanvas/HelpPanel/CloseButton");
    EXPECT_FALSE(Active("MenuCanvas/HelpPanel"));
    EXPECT_TRUE(Active("MenuCanvas/Buttons"));
    EXPECT_TRUE(loads.empty());
}

// Pointers taken before the reload are compared with the services found after it, which shows that
// the same objects survive and not equal copies.
TEST_F(Menu, ReloadedMenuKeepsTheFirstRecordAndSoundAndItsOwnCopiesGo) {
    Cores::PlayModeConfig* first = Config();
    BGM* sound = ServiceLocator::Get<BGM>();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->win);
    EXPECT_EQ(sound->win->clip->name, "endwin");
    first->randomModeDifficulty = AIMode::Hard;
    // Both flags are set to true so that the false values at the end can only come from the start
    // button writing to this very record.
    first->SetPlayModeConfig(true, AIMode::Normal, true);

    runner.world().LoadSceneNow(0);
    runner.Frames(2);
    EXPECT_EQ(Config(), first);
    EXPECT_EQ(ServiceLocator::Get<BGM>(), sound);
    EXPECT_EQ(first->randomModeDifficulty, AIMode::Hard);
    // The lookups above would not reveal a duplicate that is alive but unregistered, so live
    // objects are counted too.
    EXPECT_EQ(frontend_test::CountLive<Cores::PlayModeConfig>(runner.world()), 1);
    EXPECT_EQ(frontend_test::CountLive<BGM>(runner.world()), 1);

    // The reloaded menu talks to the kept record.
    ClickWidget(runner, "MenuCanvas/Buttons/StartButton");
    EXPECT_FALSE(first->IfAI());
    EXPECT_FALSE(first->IfRandom());
}

// Each row sets a level, ends a match on its own bus and reads the level back. A win by A moves it
// one step, Easy to Normal for example, and ExtremeHard stays. Team::None and B leave it alone.
TEST_F(Menu, WinsOfTeamARaiseTheRandomLevelUpToExtremeHard) {
    struct Case {
        AIMode before;
        Team winner;
        AIMode after;
    };
    const Case cases[] = {
        {AIMode::Easy, Team::A, AIMode::Normal},
        {AIMode::Normal, Team::A, AIMode::Hard},
        {AIMode::Hard, Team::A, AIMode::ExtremeHard},
        {AIMode::ExtremeHard, Team::A, AIMode::ExtremeHard},
        {AIMode::Normal, Team::None, AIMode::Normal},
        {AIMode::Hard, Team::B, AIMode::Hard},
    };
    for (const Case& c : cases) {
        // Marks a failure with its row: the level before in the tens, the winner in the units.
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.winner));
        // One bus per match, as each match's core hands its own bus to the record.
        auto* bus = engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
        Config()->randomModeDifficulty = c.before;
        Config()->SetWinEvent(bus);
        // The level is read right after this call with no frame between, so the record must react
        // within Invoke.
        bus->Invoke(Services::EEvent::OnGameEnd, c.winner);
        EXPECT_EQ(Config()->randomModeDifficulty, c.after);
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(runner.log().entries.empty());
        // The level is logged even when it does not change: the Team::None row expects Normal,
        // while the row before it logged ExtremeHard.
        EXPECT_EQ(runner.log().entries.back().text, std::string(AI::ToText(c.after)));
        engine::GameObject::Destroy(bus->gameObject());
        runner.Frame();
    }
}

// The sound control: each button switches its sound and shows the new state; the choice holds
// for the run, so a reloaded menu's control shows it too, and the calm piece is the menu's.
TEST_F(Menu, SoundControlSwitchesMusicAndEffectsForTheRun) {
    engine::World& world = runner.world();
    runner.Frames(2);
    EXPECT_EQ(world.musicHeard(), BGM::kCalm);
    // Finds the text anew on each call, because the reload below replaces the menu's objects. A
    // missing text gives a readable mismatch instead of a null access.
    auto caption = [&](const char* toggle) {
        engine::GameObject* text =
            At(world, std::string("MenuCanvas/SoundControl/") + toggle + "/Text");
        return text ? text->GetComponent<engine::Text>()->text() : std::string("(none)");
    };
    EXPECT_EQ(caption("MusicToggle"), "音乐 开");
    EXPECT_EQ(caption("EffectsToggle"), "音效 开");

    ClickWidget(runner, "MenuCanvas/SoundControl/MusicToggle");
    EXPECT_FALSE(world.sound().music);
    // The two settings are independent: switching the music off leaves the effects on.
    EXPECT_TRUE(world.sound().effects);
    EXPECT_EQ(caption("MusicToggle"), "音乐 关");
    EXPECT_EQ(world.musicHeard(), "");
    // Switching off must end the voice in the backend, not just turn it down.
    EXPECT_TRUE(runner.backend().voices.empty());
    ClickWidget(runner, "MenuCanvas/SoundControl/EffectsToggle");
    EXPECT_FALSE(world.sound().effects);

    world.LoadSceneNow(0);
    runner.Frames(2);
    EXPECT_EQ(caption("MusicToggle"), "音乐 关");
    EXPECT_EQ(caption("EffectsToggle"), "音效 关");
    ClickWidget(runner, "MenuCanvas/SoundControl/MusicToggle");
    EXPECT_EQ(caption("MusicToggle"), "音乐 开");
    EXPECT_EQ(world.musicHeard(), BGM::kCalm);
    // Exactly one voice: the reload and the switch back on must not start the piece twice.
    EXPECT_EQ(runner.backend().voices.size(), 1u);
    EXPECT_TRUE(loads.empty()) << "the control loads no scene";

    // A caption written over by something else, or a setting changed without the button, shows
    // the state again in the next frame.
    At(world, "MenuCanvas/SoundControl/MusicToggle/Text")
        ->GetComponent<engine::Text>()
        ->SetText("?");
    runner.Frame();
    EXPECT_EQ(caption("MusicToggle"), "音乐 开");
    // Effects have been off since the press before the reload, so the caption can change only by
    // following the setting itself.
    SoundToggle::Set(SoundToggle::Setting::Effects, true);
    runner.Frame();
    EXPECT_EQ(caption("EffectsToggle"), "音效 开");
}

}  // namespace

namespace {

// On a desktop the window is left through the menu, by way of the scene controller.
TEST_F(Menu, TheQuitButtonAsksToQuitAndLoadsNothing) {
    // Read before the press too, so the true value below is known to come from the button.
    EXPECT_FALSE(runner.world().quitRequested());
    ClickWidget(runner, "MenuCanvas/QuitButton");
    EXPECT_TRUE(runner.world().quitRequested());
    EXPECT_TRUE(loads.empty());
}

}  // namespace
