// The play-mode record: one across scenes, and the random mode's level that rises with every
// win of team A.
#include <gtest/gtest.h>

#include "battle/PlayModeConfig.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"

namespace {

using AI::AIMode;

// Hard is one step below ExtremeHard, so the first win of A reaches the top and the second shows
// that the level stays there.
TEST(PlayModeConfigTest, TheLevelRisesWithWinsOfAOnlyAndStopsAtExtremeHard) {
    engine::headless::HeadlessRunner runner;
    auto* bus = engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
    auto* config = engine::GameObject::Create("Config")->AddComponent<Cores::PlayModeConfig>();
    config->randomModeDifficulty = AIMode::Hard;
    // Hooks the record to this bus. It has to happen before the first Invoke, since the game-end
    // events below are its only source of change.
    config->SetWinEvent(bus);

    // A draw (None) and a win of B are both raised before the first check, so neither may move the
    // level.
    bus->Invoke(Services::EEvent::OnGameEnd, Team::None);
    bus->Invoke(Services::EEvent::OnGameEnd, Team::B);
    EXPECT_EQ(config->randomModeDifficulty, AIMode::Hard);
    bus->Invoke(Services::EEvent::OnGameEnd, Team::A);
    EXPECT_EQ(config->randomModeDifficulty, AIMode::ExtremeHard);
    bus->Invoke(Services::EEvent::OnGameEnd, Team::A);
    EXPECT_EQ(config->randomModeDifficulty, AIMode::ExtremeHard);
    // Each of the four events logs one line with the level after it, including the events that
    // change nothing.
    EXPECT_EQ(runner.log().Texts(),
              (std::vector<std::string>{"Hard", "Hard", "ExtremeHard", "ExtremeHard"}));
}

// The menu scene builds a record on every load, so the second load briefly has two. The older one
// must stay the registered service with its values untouched.
TEST(PlayModeConfigTest, TheFirstRecordSurvivesLoadsAndALaterCopyDestroysItself) {
    engine::headless::HeadlessRunner runner;
    int loads = 0;
    runner.world().SetBuildList(
        {{"Menu", "Scenes/Menu.scene", [&](engine::Scene&) {
              ++loads;
              engine::GameObject::Create("PlayModeConfig")->AddComponent<Cores::PlayModeConfig>();
          }}});
    runner.world().LoadSceneNow(0);
    runner.Frame();
    auto* first = Services::ServiceLocator::Get<Cores::PlayModeConfig>();
    ASSERT_NE(first, nullptr);
    // The fixed AI level (Normal) and the random mode's level (Hard) differ, so mixing up the two
    // fields would fail the checks below.
    first->SetPlayModeConfig(true, AIMode::Normal, true);
    first->randomModeDifficulty = AIMode::Hard;

    runner.world().LoadSceneNow(0);  // back to the menu, which brings its own copy
    runner.Frames(2);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(Services::ServiceLocator::Get<Cores::PlayModeConfig>(), first);
    EXPECT_TRUE(first->IfAI());
    EXPECT_TRUE(first->IfRandom());
    EXPECT_EQ(first->AIMode(), AIMode::Normal);
    EXPECT_EQ(first->randomModeDifficulty, AIMode::Hard);
    std::vector<Cores::PlayModeConfig*> alive;
    // The service lookup alone would not notice a leftover copy, so both the active scene and the
    // kept scene are searched for records.
    for (engine::Scene* s : {runner.world().activeScene(), runner.world().keptScene()})
        for (auto& obj : s->objects())
            if (auto* c = obj->GetComponent<Cores::PlayModeConfig>()) alive.push_back(c);
    EXPECT_EQ(alive, std::vector<Cores::PlayModeConfig*>{first});
}

}  // namespace
