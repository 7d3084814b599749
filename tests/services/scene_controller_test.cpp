// Scene loads through the controller: the bus events and their frames for synchronous and
// asynchronous loads, held loads, refused loads, and the name/index tables.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "services/SceneController.h"
#include "services/SceneControllerUtility.h"
#include "services/ServiceLocator.h"

namespace {

using Services::EEvent;
using Services::SceneController;
using Services::SceneControllerUtility;

// Records the first frame in which its scene runs.
struct FirstFrame : engine::Behaviour {
    // Static because the component is created by a scene builder and the tests hold no pointer to
    // it. -1 means that no Board scene has started; each later Board scene overwrites the value.
    static inline long frame = -1;
    void Start() override { frame = engine::Time::frameCount(); }
};

// Runs a scripted action in the Update of a chosen frame; kept across loads.
struct Script : engine::Behaviour {
    // Frame numbers run on across scene loads, so an action can be set for a frame in a later
    // scene.
    std::map<long, std::function<void()>> atFrame;
    void Update() override {
        if (auto it = atFrame.find(engine::Time::frameCount()); it != atFrame.end()) it->second();
    }
};

// One bus event, with the frame and the active scene at the moment it arrived. The defaulted
// equality lets tests compare whole sequences at once.
struct Announcement {
    EEvent event;
    int index;
    long frame;
    int activeScene;
    bool operator==(const Announcement&) const = default;
};

// Before and After receive the same kind of argument, so each adds its event before handing over
// to Note.
struct Recorder {
    std::vector<Announcement> seen;
    std::vector<Services::LoadOperationPtr> operations;
    void Before(int index) { Note(EEvent::BeforeLoadScene, index); }
    void After(int index) { Note(EEvent::AfterLoadScene, index); }
    void Note(EEvent e, int index) {
        // The active scene is read during the event, which shows on which side of the switch it
        // fell: a load of scene 2 from the menu notes 0 before and 2 after.
        seen.push_back(
            {e, index, engine::Time::frameCount(), SceneControllerUtility::SceneIndex()});
    }
    // Kept so that a test can query or release the load after the listener has returned.
    void OnAsync(Services::LoadOperationPtr op) { operations.push_back(std::move(op)); }
};

void Board(engine::Scene&) {
    engine::GameObject::Create("Board")->AddComponent<FirstFrame>();
}

struct SceneLoads : ::testing::Test {
    engine::headless::HeadlessRunner runner;
    SceneController* controller = nullptr;
    Script* script = nullptr;
    Recorder recorder;

    void SetUp() override {
        // Shared by all tests in the process, so a value left by an earlier test has to be
        // cleared.
        FirstFrame::frame = -1;
        // The position in this list is the build index: Menu 0, Match 1, Random 2, End 3. Loading
        // by name goes by the file name in the path.
        runner.world().SetBuildList({
            {"Menu", "Scenes/Menu.scene",
             [](engine::Scene&) {
                 auto* services = engine::GameObject::Create("SceneServices");
                 services->AddComponent<Services::EventSystem>();
                 services->AddComponent<SceneController>();
                 services->AddComponent<Script>();
             }},
            {"Match", "Scenes/Match.scene", Board},
            {"Random", "Assets/Scenes/Random.scene", Board},
            {"End", "End.scene", Board},
        });
        runner.world().LoadSceneNow(0);
        runner.Frame();  // Start: the controller receives the bus
        controller = Services::ServiceLocator::Get<SceneController>();
        // Works because the builder puts the script on the same object as the controller.
        script = controller->GetComponent<Script>();
        auto* bus = controller->eventSystem.get();
        // A fatal failure in SetUp skips the test body, so the null bus is not used.
        ASSERT_NE(bus, nullptr);
        // The listeners are added after the menu has loaded, so `seen` starts empty, without an
        // entry for scene 0.
        bus->AddListener(EEvent::BeforeLoadScene,
                         engine::Callback<int>(&recorder, &Recorder::Before));
        bus->AddListener(EEvent::AfterLoadScene,
                         engine::Callback<int>(&recorder, &Recorder::After));
        controller->AddAsyncLoadScene(
            engine::Callback<Services::LoadOperationPtr>(&recorder, &Recorder::OnAsync));
    }

    // Runs `load` in the Update of the next frame; returns that frame.
    long LoadInNextFrame(std::function<void()> load) {
        // Between frames, frameCount() is still that of the frame last run, so the next one is one
        // higher. The action runs before this method returns, which lets callers capture their
        // locals by reference.
        long frame = engine::Time::frameCount() + 1;
        script->atFrame[frame] = std::move(load);
        runner.Frame();
        return frame;
    }
    // True from the first AfterLoadScene on. Nothing resets it but clearing `seen`, so it can wait
    // only for the first load in a recording.
    bool AfterSeen() const {
        for (auto& a : recorder.seen)
            if (a.event == EEvent::AfterLoadScene) return true;
        return false;
    }
};

TEST_F(SceneLoads, AsyncLoadAnnouncesAtOnceAndOneFrameAfterTheNewScenesFirstFrame) {
    controller->async = true;
    controller->needConfirm = false;
    bool listenerCalledInside = false;
    long frame = LoadInNextFrame([&] {
        controller->LoadScene(2);
        // Checked straight after LoadScene, within the same action: the listener gets the
        // operation during the call, not in a later frame.
        listenerCalledInside = recorder.operations.size() == 1;
    });
    EXPECT_TRUE(listenerCalledInside);
    ASSERT_TRUE(runner.RunUntil([&] { return AfterSeen(); }, 20));
    // Also rules out the initial -1, on which the expected frame below would make no sense.
    ASSERT_GT(FirstFrame::frame, frame);
    // BeforeLoadScene comes in the calling frame with the menu still active. AfterLoadScene comes
    // one frame after the new scene's Start, with scene 2 active.
    EXPECT_EQ(recorder.seen, (std::vector<Announcement>{
                                 {EEvent::BeforeLoadScene, 2, frame, 0},
                                 {EEvent::AfterLoadScene, 2, FirstFrame::frame + 1, 2},
                             }));
    EXPECT_TRUE(SceneController::InGame());
    EXPECT_TRUE(recorder.operations[0]->isDone());
}

TEST_F(SceneLoads, SyncLoadSwitchesAtFrameEndAndAnnouncesInTheNewScenesFirstFrame) {
    controller->async = false;
    // "Match" is looked up to index 1, and that index is what the events carry.
    long frame = LoadInNextFrame([&] { controller->LoadScene("Match"); });
    runner.Frames(3);
    EXPECT_EQ(FirstFrame::frame, frame + 1);
    // A synchronous load announces its end in the same frame as the new scene's Start, one frame
    // earlier than an asynchronous one does.
    EXPECT_EQ(recorder.seen, (std::vector<Announcement>{
                                 {EEvent::BeforeLoadScene, 1, frame, 0},
                                 {EEvent::AfterLoadScene, 1, frame + 1, 1},
                             }));
    // Only asynchronous loads hand an operation to the AsyncLoadScene listeners.
    EXPECT_TRUE(recorder.operations.empty());
    // Scene 1 does not count as in game, while scene 2 does in the test above.
    EXPECT_FALSE(SceneController::InGame());
}

TEST_F(SceneLoads, AHeldLoadWaitsAtNinetyPercentUntilAListenerReleasesIt) {
    controller->async = true;
    controller->needConfirm = true;
    LoadInNextFrame([&] { controller->LoadScene(3); });
    ASSERT_EQ(recorder.operations.size(), 1u);
    auto op = recorder.operations[0];
    // With needConfirm the controller has already switched activation off by the time LoadScene
    // returns.
    EXPECT_FALSE(op->allowSceneActivation());
    // Far more frames than the load needs, so the 0.9 below is a standstill and not a moment on
    // the way.
    runner.Frames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(SceneControllerUtility::SceneIndex(), 0);
    EXPECT_FALSE(AfterSeen());

    // Releasing the operation is enough: the controller follows the load to its end and announces
    // it without a further call.
    op->SetAllowSceneActivation(true);
    ASSERT_TRUE(runner.RunUntil([&] { return AfterSeen(); }, 5));
    EXPECT_EQ(SceneControllerUtility::SceneName(), "End");
    EXPECT_EQ(recorder.seen.back().index, 3);
}

// A scene name that is not in the build list, and an additive load (not built: refused rather
// than quietly loaded as single): announced before, never after, and nothing loads.
TEST_F(SceneLoads, RefusedLoadsAreAnnouncedBeforeButNeverAfter) {
    // `announced` is the index expected in the BeforeLoadScene event, and `log` is the complete
    // log text in order.
    struct Case {
        const char* name;
        std::function<void(SceneController&)> load;
        int announced;
        std::vector<std::string> log;
    };
    // An unknown name becomes index -1 and is still announced and passed on, which gives two log
    // lines: one from the name lookup, one from the refused load. The additive load has a valid
    // index and gives only the refusal.
    const Case cases[] = {
        {"unknown name",
         [](SceneController& c) { c.LoadScene("Nowhere"); },
         -1,
         {"BuildSettings中没有名为Nowhere的场景 ",
          "Scene with build index -1 couldn't be loaded because it is not in the build list"}},
        {"additive",
         [](SceneController& c) { c.LoadScene(1, engine::LoadSceneMode::Additive); },
         1,
         {"Scene with build index 1 couldn't be loaded: additive loading is not supported, only "
          "single"}},
    };
    for (const Case& c : cases)
        for (bool async : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (async ? " async" : " sync"));
            controller->async = async;
            controller->needConfirm = false;
            // The four runs share one fixture, so the recording and the log are emptied to leave
            // only what this run adds.
            recorder.seen.clear();
            runner.log().entries.clear();
            LoadInNextFrame([&] { c.load(*controller); });
            // Enough frames for a late AfterLoadScene to show up; the size check below would then
            // find two entries instead of one.
            runner.Frames(10);
            EXPECT_EQ(runner.log().Texts(), c.log);
            ASSERT_EQ(recorder.seen.size(), 1u);
            EXPECT_EQ(recorder.seen[0].index, c.announced);
            EXPECT_EQ(SceneControllerUtility::SceneIndex(), 0);
            // No Board scene has started in any of the runs so far.
            EXPECT_EQ(FirstFrame::frame, -1);
        }
}

TEST_F(SceneLoads, LoadNextSceneFromTheLastSceneAsksForAnIndexThatDoesNotExist) {
    controller->async = false;
    LoadInNextFrame([&] { controller->LoadScene(3); });
    // The synchronous load switches at the end of its frame; this runs the first frame of scene 3.
    runner.Frame();
    ASSERT_EQ(SceneControllerUtility::SceneIndex(), 3);
    // The next index is simply the current one plus one: from 3 it asks for 4, without wrapping
    // round to 0.
    LoadInNextFrame([&] { controller->LoadNextScene(); });
    runner.Frames(3);
    EXPECT_TRUE(runner.log().Contains(
        "Scene with build index 4 couldn't be loaded because it is not in the build list"));
    EXPECT_EQ(SceneControllerUtility::SceneIndex(), 3);
    // The load ran in one frame and three more followed, so its announcement lies three frames
    // back. Scene 3 was active then and still is.
    EXPECT_EQ(recorder.seen.back(),
              (Announcement{EEvent::BeforeLoadScene, 4, engine::Time::frameCount() - 3, 3}));
}

TEST(SceneControllerUtility, NameAndIndexTablesFromTheBuildListPaths) {
    engine::headless::HeadlessRunner runner;
    runner.world().SetBuildList({{"a", "Scenes/Menu.scene", {}},
                                 {"b", "Assets/Scenes/Match.unity", {}},
                                 {"c", "End.scene", {}}});
    // Lookups use the file name in the path, without folder and extension, and not the first field
    // of the entry: "b" is found as "Match".
    EXPECT_EQ(SceneControllerUtility::ToSceneIndex("Menu"), 0);
    EXPECT_EQ(SceneControllerUtility::ToSceneIndex("Match"), 1);
    EXPECT_EQ(SceneControllerUtility::ToSceneIndex("End"), 2);
    EXPECT_EQ(SceneControllerUtility::ToSceneName(1), std::optional<std::string>("Match"));
    // Lookups that succeed leave the log empty, so the texts compared below come from the failed
    // ones alone.
    EXPECT_TRUE(runner.log().entries.empty());

    // A failed lookup returns -1 for a name and an empty optional for an index, and logs one line
    // each. An index below zero is handled like one past the end.
    EXPECT_EQ(SceneControllerUtility::ToSceneIndex("Nowhere"), -1);
    EXPECT_EQ(SceneControllerUtility::ToSceneName(99), std::nullopt);
    EXPECT_EQ(SceneControllerUtility::ToSceneName(-1), std::nullopt);
    EXPECT_EQ(runner.log().Texts(), (std::vector<std::string>{
                                        "BuildSettings中没有名为Nowhere的场景 ",
                                        "BuildSettings中没有索引为99的场景 ",
                                        "BuildSettings中没有索引为-1的场景 ",
                                    }));

    // Another build list (another run of the game) gets tables of its own.
    runner.world().SetBuildList({{"x", "Other/Launcher.scene", {}}});
    EXPECT_EQ(SceneControllerUtility::ToSceneIndex("Launcher"), 0);
    // The old names are gone: a new build list in the same world replaces the tables instead of
    // adding to them.
    EXPECT_EQ(SceneControllerUtility::ToSceneIndex("Menu"), -1);
}

TEST(SceneControllerUtility, GetSceneNameIsTheFileNameWithoutItsExtension) {
    // Only the part after the last slash counts, and only its last extension is cut: "a/b.c/d.e.f"
    // gives "d.e". A dot in a folder name does not matter, so "a.b/c" gives "c", and an empty path
    // gives an empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b/c.x", "c"},
        {"c.x", "c"},
        {"folder/sub/Menu.scene", "Menu"},
        {"a/b.c/d.e.f", "d.e"},
        {"Scenes/Launcher", "Launcher"},  // no extension: all of it
        {"a.b/c", "c"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SceneControllerUtility::GetSceneName(path), name) << path;
}

}  // namespace
