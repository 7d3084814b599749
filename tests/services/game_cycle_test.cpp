// The global game cycle: attachments active from the end of their frame, one-shot slots run
// once, removal in the same frame and during a dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/GlobalGameCycle.h"

namespace {

// Runs a scripted action in the Update of a chosen frame (after the cycle's own Update).
struct Script : engine::Behaviour {
    // Keyed by the value of Time::frameCount() during Update. A frame without an entry does
    // nothing, and assigning to the same frame again replaces its earlier action.
    std::map<long, std::function<void()>> atFrame;
    void Update() override {
        if (auto it = atFrame.find(engine::Time::frameCount()); it != atFrame.end()) it->second();
    }
};

// Callback target that writes the current frame and its name to the shared trace, so "NF" run in
// frame 2 leaves "2NF". The entry goes in before `extra` runs, so whatever `extra` changes in the
// cycle cannot move it.
struct Probe {
    std::vector<std::string>* trace;
    std::string name;
    std::function<void()> extra;
    void Run() {
        trace->push_back(std::to_string(engine::Time::frameCount()) + name);
        if (extra) extra();
    }
};

// Members are initialised in declaration order: the runner has to come first, because the objects
// below it are created in its world.
struct GameCycle : ::testing::Test {
    // One physics step per frame.
    engine::headless::HeadlessRunner runner{{}, 0.02};
    Services::GlobalGameCycle* cycle =
        engine::GameObject::Create("Cycle")->AddComponent<Services::GlobalGameCycle>();
    Script* script = engine::GameObject::Create("Script")->AddComponent<Script>();
    std::vector<std::string> trace;
    std::vector<std::unique_ptr<Probe>> probes;

    // The callback holds the address of the Probe. Each Probe sits in its own unique_ptr so that
    // growth of `probes` moves only the pointers and leaves earlier callbacks valid.
    engine::Callback<> Make(const std::string& name, std::function<void()> extra = {}) {
        probes.push_back(std::make_unique<Probe>(Probe{&trace, name, std::move(extra)}));
        return engine::Callback<>(probes.back().get(), &Probe::Run);
    }
};

// The six slots are attached in the reverse of their expected running order, so the trace shows
// that the phase and kind of slot decide the order, not the order of attaching.
TEST_F(GameCycle, AttachedInFrameOneRepeatingSlotsRunFromFrameTwoAndOneShotSlotsOnce) {
    script->atFrame[1] = [&] {
        cycle->AttachToGameCycle(EInvokeMode::NextLateUpdate, Make("NL"));
        cycle->AttachToGameCycle(EInvokeMode::LateUpdate, Make("L"));
        cycle->AttachToGameCycle(EInvokeMode::NextUpdate, Make("N"));
        cycle->AttachToGameCycle(EInvokeMode::Update, Make("U"));
        cycle->AttachToGameCycle(EInvokeMode::NextFixedUpdate, Make("NF"));
        cycle->AttachToGameCycle(EInvokeMode::FixedUpdate, Make("F"));
    };
    runner.Frames(4);
    // Frame 1 still has its late update ahead when the script attaches, yet no entry starts with
    // 1. In frame 2 each phase runs its repeating slot before its one-shot slot; from frame 3 on
    // only F, U and L are left.
    EXPECT_EQ(trace, (std::vector<std::string>{"2F", "2NF", "2U", "2N", "2L", "2NL",  //
                                               "3F", "3U", "3L",                      //
                                               "4F", "4U", "4L"}));
}

TEST_F(GameCycle, NextFixedUpdateWaitsForTheNextPhysicsStepWhicheverFrameItFallsIn) {
    runner.SetFrameTime(0.01);  // a physics step every second frame: frames 2, 4, ...
    script->atFrame[2] = [&] {
        cycle->AttachToGameCycle(EInvokeMode::NextFixedUpdate, Make("NF"));
    };
    // Attached in the Update of frame 2, after that frame's physics step. Frame 3 has no step, so
    // the callback waits until frame 4, and the step of frame 6 no longer finds it.
    runner.Frames(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"4NF"}));
}

TEST_F(GameCycle, AOneShotCallbackThatAttachesItselfAgainRunsInEachFollowingFrame) {
    int left = 3;
    // The lambda captures `again` by reference inside its own initialiser. That works because it
    // is first called in frame 2, long after `again` is complete. `left` goes 3, 2, 1, 0: the runs
    // in frames 2 and 3 attach again, the run in frame 4 does not.
    engine::Callback<> again = Make("N", [&] {
        if (--left > 0) cycle->AttachToGameCycle(EInvokeMode::NextUpdate, again);
    });
    script->atFrame[1] = [&] { cycle->AttachToGameCycle(EInvokeMode::NextUpdate, again); };
    runner.Frames(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"2N", "3N", "4N"}));
}

TEST_F(GameCycle, ACallbackAttachedAndRemovedInTheSameFrameNeverRuns) {
    script->atFrame[1] = [&] {
        // Covers repeating and one-shot slots. The attachment is still waiting for the end of the
        // frame when it is removed, so removal has to reach waiting entries as well as active
        // ones.
        for (EInvokeMode mode : {EInvokeMode::Update, EInvokeMode::NextUpdate,
                                 EInvokeMode::FixedUpdate, EInvokeMode::NextLateUpdate}) {
            auto cb = Make("X");
            cycle->AttachToGameCycle(mode, cb);
            cycle->RemoveFromGameCycle(mode, cb);
        }
    };
    runner.Frames(3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(GameCycle, ACallbackRemovedDuringADispatchStillRunsInThatDispatchOnly) {
    engine::Callback<> y = Make("Y");
    engine::Callback<> x = Make("X", [&] {
        // X was attached first and so runs before Y. In frame 3 it removes Y while the Update slot
        // is being dispatched: "3Y" still appears, "4Y" does not. Frame 2 passes without a removal
        // and shows that Y was really attached.
        if (engine::Time::frameCount() == 3) cycle->RemoveFromGameCycle(EInvokeMode::Update, y);
    });
    script->atFrame[1] = [&] {
        cycle->AttachToGameCycle(EInvokeMode::Update, x);
        cycle->AttachToGameCycle(EInvokeMode::Update, y);
    };
    runner.Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"2X", "2Y", "3X", "3Y", "4X"}));
}

TEST_F(GameCycle, AttachingResumesAfterTheObjectIsReactivated) {
    // Frame 1 runs active and frame 2 inactive. The attachment made in frame 3 must become active
    // at the end of that frame, which gives the first run in frame 4.
    runner.Frame();
    cycle->gameObject()->SetActive(false);
    runner.Frame();
    cycle->gameObject()->SetActive(true);
    script->atFrame[3] = [&] { cycle->AttachToGameCycle(EInvokeMode::Update, Make("U")); };
    runner.Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"4U"}));
}

}  // namespace

namespace {

// The cycle runs at execution order -100: its dispatch comes before the updates of default-order
// behaviours even when they were created before it.
TEST(GameCycleOrder, DispatchesBeforeEarlierCreatedDefaultOrderBehaviours) {
    struct Watcher : engine::Behaviour {
        // Must be set before the first Update, which dereferences it without a check.
        long* lastRun = nullptr;
        std::vector<bool> ranFirst;
        // True if the cycle's callback has already run in this frame, that is, before this Update.
        void Update() override { ranFirst.push_back(*lastRun == engine::Time::frameCount()); }
    };
    engine::headless::HeadlessRunner runner;
    // No frame has the number -1, so the watcher records false until the callback has run once.
    long lastRun = -1;
    runner.world().BeginBuild();
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->lastRun = &lastRun;
    auto* cycle = engine::GameObject::Create("Cycle")->AddComponent<Services::GlobalGameCycle>();
    runner.world().EndBuild();
    // Attached before frame 1 but active only from its end: the watcher records false in frame 1
    // and true in frames 2 and 3.
    cycle->AttachToGameCycle(EInvokeMode::Update,
                             engine::Callback<>([&] { lastRun = engine::Time::frameCount(); }));
    runner.Frames(3);
    EXPECT_EQ(watcher->ranFirst, (std::vector<bool>{false, true, true}));
}

}  // namespace
