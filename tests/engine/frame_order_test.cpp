// The order of the host callbacks across frames, as behaviours record them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "tests/engine/TestRunner.h"

using namespace engine;

namespace {

// Where recorders write. While it is null, Log drops the entry, so a recorder may still run its
// callbacks when no test is listening.
std::vector<std::string>* g_trace = nullptr;

// Writes "tag.callback" for each callback it gets, so one flat list shows the order both between
// objects and between phases.
class Recorder : public Behaviour {
  public:
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    // The routine is started here and not in Awake, so end-of-frame entries can appear from the
    // first frame in which the behaviour takes part.
    void Start() override {
        Log("Start");
        StartRoutine(EndOfFrameLoop());
    }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

  private:
    // Never returns by itself; it logs once each time the end of a frame resumes it. Its entries
    // cease once the object is destroyed, as the destruction frame below shows.
    Routine EndOfFrameLoop() {
        for (;;) {
            co_await EndOfFrame{};
            Log("EndOfFrame");
        }
    }
    void Log(const char* what) {
        if (g_trace) g_trace->push_back(tag_ + "." + what);
    }
    std::string tag_;
    int order_;
};

// The pointer is set after the runner is made and cleared before the runner is destroyed, so what
// the world tears down after a test is not written to the trace.
struct FrameOrder : ::testing::Test {
    std::vector<std::string> trace;
    test_support::Runner runner{{}, 0.02};  // one physics step per frame
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
};

TEST_F(FrameOrder, CallbacksRunInFrameOrderWithLowerExecutionOrderFirst) {
    World& w = runner.world();
    // Holds back Awake until EndBuild, so that both recorders are known and can be sorted by
    // execution order. Outside a build, b would awake as soon as it was added.
    w.BeginBuild();
    GameObject* obj = GameObject::Create("obj");
    obj->AddComponent<Recorder>("b");        // order 0, created first
    obj->AddComponent<Recorder>("a", -100);  // order -100 runs before it
    w.EndBuild();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    trace.clear();
    runner.Frame();
    // Each phase runs through both recorders before the next phase begins. Start comes ahead of
    // the first physics step, and the order -100 puts a before b throughout.
    const std::vector<std::string> firstFrame{
        "a.Start",  "b.Start",      "a.FixedUpdate", "b.FixedUpdate", "a.Update",
        "b.Update", "a.LateUpdate", "b.LateUpdate",  "a.EndOfFrame",  "b.EndOfFrame"};
    EXPECT_EQ(trace, firstFrame);

    trace.clear();
    runner.Frame();
    // Skips the two Start entries at the front; the other eight repeat in every later frame.
    const std::vector<std::string> secondFrame(firstFrame.begin() + 2, firstFrame.end());
    EXPECT_EQ(trace, secondFrame);

    trace.clear();
    GameObject::Destroy(obj);
    // A marked object takes no further part in the frame; it is torn down at its end.
    runner.Frame();
    // No Update or EndOfFrame entry for the marked object. The teardown takes b first, the order
    // in which the components were added, not their execution order.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "a.OnDisable",
                                               "a.OnDestroy"}));
    trace.clear();
    runner.Frame();
    EXPECT_TRUE(trace.empty());
}

TEST_F(FrameOrder, ObjectBuiltInsideAFrameStartsInTheNextOne) {
    class Spawner : public Behaviour {
      public:
        void Update() override {
            // Limits the spawner to one child; otherwise the second frame would add the entries of
            // another one.
            if (!spawned) {
                spawned = true;
                GameObject::Create("child")->AddComponent<Recorder>("c");
            }
        }
        bool spawned = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    runner.Frame();
    // The child awakes inside the spawner's Update, as it is created outside a build, but gets no
    // Start, LateUpdate or EndOfFrame in that frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    trace.clear();
    runner.Frame();
    // Stops the test here if entries are missing, since the next lines index the trace.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "c.Start");
    EXPECT_EQ(trace[1], "c.FixedUpdate");
}

TEST_F(FrameOrder, InactiveObjectAwakesWhenFirstActivated) {
    World& w = runner.world();
    w.BeginBuild();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>("c");
    // Deactivated while the build is still open, so EndBuild finds the child inactive and does not
    // awake it.
    parent->SetActive(false);
    w.EndBuild();
    runner.Frame();
    EXPECT_TRUE(trace.empty());
    parent->SetActive(true);
    // Awake and OnEnable run within SetActive itself, without waiting for a frame; Start is absent
    // because no frame has run since.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    trace.clear();
    parent->SetActive(false);
    // Start never ran, yet OnDisable does: it answers to OnEnable, not to Start.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
}

// Frames skip the behaviours that cannot start (closed panels, disabled ones) until something
// changes; whatever makes one startable after idle frames must still start it in the next frame.
TEST_F(FrameOrder, ABehaviourThatBecomesStartableAfterIdleFramesStartsInTheNextFrame) {
    // The steps are plain function pointers, so the lambdas in the table cannot capture and get
    // what they need as arguments.
    struct Case {
        const char* what;
        void (*prepare)(GameObject* holder, Recorder* r);  // before the idle frames
        void (*release)(GameObject* holder, Recorder* r);  // after them
    };
    const Case cases[] = {
        {"disabled, then enabled", [](GameObject*, Recorder* r) { r->SetEnabled(false); },
         [](GameObject*, Recorder* r) { r->SetEnabled(true); }},
        {"on an object built inactive, then activated",
         [](GameObject* holder, Recorder*) { holder->SetActive(false); },
         [](GameObject* holder, Recorder*) { holder->SetActive(true); }},
        {"awoken, deactivated, then activated again",
         [](GameObject* holder, Recorder*) { holder->SetActive(false); },
         [](GameObject* holder, Recorder*) { holder->SetActive(true); }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        World& w = runner.world();
        GameObject* holder = GameObject::Create("holder");
        // The last two cases have the same steps; what sets them apart is this flag. In case 2 the
        // recorder is added outside a build and awakes before it is deactivated. The index is tied
        // to the order of the table.
        const bool awakeFirst = i == 2;
        if (!awakeFirst) w.BeginBuild();
        auto* r = holder->AddComponent<Recorder>("r");
        c.prepare(holder, r);
        if (!awakeFirst) w.EndBuild();
        runner.Frames(3);
        trace.clear();
        c.release(holder, r);
        runner.Frame();
        ASSERT_FALSE(trace.empty());
        // If Start is missing this is the end of the trace, and the count below then covers all of
        // it.
        auto start = std::find(trace.begin(), trace.end(), "r.Start");
        EXPECT_NE(start, trace.end());
        EXPECT_EQ(std::count(trace.begin(), start, "r.Update"), 0) << "Start comes first";
        // The runner is shared by the cases, so this recorder must be gone before the next one,
        // which has the same tag.
        GameObject::Destroy(holder);
        runner.Frame();
        trace.clear();
    }
}

// Steps follow from frames / 60 * timeScale / 0.02: 60 frames at scale 0.5 make 0.5 s, or 25
// steps, and 6 frames at scale 1 make 0.1 s, or 5 steps.
struct PhysicsCase {
    float timeScale;
    int frames;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(PhysicsSteps, FixedStepsFollowScaledTime) {
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    test_support::Runner runner;  // 60 fps
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    runner.world().time().timeScale = GetParam().timeScale;
    runner.Frames(GetParam().frames);
    EXPECT_EQ(c->steps, GetParam().expectedSteps);
}

// 60 frames of 1/60 s: one game second is 50 steps of 0.02 s at time scale 1.
INSTANTIATE_TEST_SUITE_P(TimeScales, PhysicsSteps,
                         ::testing::Values(PhysicsCase{1.0f, 60, 50}, PhysicsCase{0.0f, 60, 0},
                                           PhysicsCase{0.5f, 60, 25}, PhysicsCase{2.0f, 60, 100},
                                           PhysicsCase{1.0f, 6, 5}));

TEST(FrameCatchUp, ALongFrameRunsAtMostAThirdOfASecondOfSteps) {
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    test_support::Runner runner;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // Two seconds would be 100 steps of 0.02 s, but the time one frame may catch up on is capped.
    // 0.333 / 0.02 is 16.65, and only whole steps run.
    runner.world().Step(2.0);
    EXPECT_EQ(c->steps, 16);  // 0.333 s / 0.02 s
}

}  // namespace

namespace {

TEST(FailingCallbacks, AFailureIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::out_of_range("key not found"); }
    };
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
        Routine Failing() {
            // Puts the throw after a suspension, so it comes out when the world resumes the
            // routine and not inside the test's own call to StartRoutine.
            co_await NextFrame{};
            throw std::runtime_error("routine failed");
        }
    };
    test_support::Runner runner;
    runner.ExpectError("key not found (thrower.Update)");
    runner.ExpectError("routine failed (counter.routine)");
    // Created before the counter, so its exception comes while the counter's update in the same
    // frame is still to run.
    GameObject::Create("thrower")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    counter->StartRoutine(counter->Failing());
    runner.Frames(2);
    EXPECT_EQ(counter->updates, 2);
    // Two failures in two frames: a behaviour that throws stays in the frame and is called again.
    // A routine that throws is over, hence one entry and no routine left.
    EXPECT_EQ(runner.log().Count("key not found (thrower.Update)"), 2u);
    EXPECT_EQ(runner.log().Count("routine failed (counter.routine)"), 1u);
    EXPECT_EQ(runner.world().routineCount(), 0u);
}

}  // namespace

// The frame calls only the callbacks a class overrides; an override counts however it is
// declared: directly, in a base between the class and Behaviour, or out of sight (protected).
namespace callbacks {
// Globals shared by the classes below, so g_updates adds up the calls of Counts and Inherits.
int g_updates = 0, g_fixed = 0, g_late = 0;
class Counts : public Behaviour {
  public:
    void Update() override { ++g_updates; }
};
// Declares nothing itself, so a check that looks at the class alone and not at its bases would
// miss the override.
class Inherits : public Counts {};
// Its overrides cannot be named from outside the class, yet the virtual call still has to reach
// them.
class Hidden : public Behaviour {
  protected:
    void FixedUpdate() override { ++g_fixed; }
    void LateUpdate() override { ++g_late; }
};
class Nothing : public Behaviour {};
}  // namespace callbacks

TEST(FrameCallbacks, EveryOverrideIsCalledHoweverItIsDeclared) {
    using namespace callbacks;
    test_support::Runner runner;
    GameObject::Create("counts")->AddComponent<Counts>();
    GameObject::Create("inherits")->AddComponent<Inherits>();
    GameObject::Create("hidden")->AddComponent<Hidden>();
    GameObject::Create("nothing")->AddComponent<Nothing>();
    g_updates = g_fixed = g_late = 0;
    // As long as one physics step, so three frames make three FixedUpdate calls.
    runner.SetFrameTime(0.02);
    runner.Frames(3);
    // Two objects, Counts and Inherits, over three frames.
    EXPECT_EQ(g_updates, 6);
    EXPECT_EQ(g_fixed, 3);
    EXPECT_EQ(g_late, 3);
    // Compared for equality, so a bit for a callback the class does not override would fail as
    // well.
    EXPECT_EQ(Component::kUpdate, detail::CallbacksOf<Counts>());
    EXPECT_EQ(Component::kUpdate, detail::CallbacksOf<Inherits>());
    EXPECT_EQ(0, detail::CallbacksOf<Nothing>());
}
