// Stepped routines: every awaitable, the first segment inside StartRoutine, the end with the owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "tests/engine/TestRunner.h"

using namespace engine;

namespace {

// The component that owns the routines under test. Its trace shows where a routine's segments fall
// relative to Update, and fixedSteps counts physics steps independently of any routine.
struct Host : Behaviour {
    std::vector<std::string> trace;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { trace.push_back("Update"); }
};

struct Routines : ::testing::Test {
    // Members are initialised in declaration order, so the runner must stay above host, whose
    // initialiser already creates an object.
    test_support::Runner runner;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(Routines, FirstSegmentRunsInsideStartRoutine) {
    // The lambda captures nothing and takes its data as a parameter: parameters are copied into
    // the coroutine's frame, whereas captures stay in the lambda object and would dangle if it
    // died before the routine resumed.
    auto r = [](Host* h) -> Routine {
        h->trace.push_back("first");
        co_await NextFrame{};
        h->trace.push_back("second");
    };
    host->StartRoutine(r(host));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"first"}));
    runner.Frame();
    // The routine resumes after Update within the same frame.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"first", "Update", "second"}));
}

TEST_F(Routines, NextPhysicsStepResumesOncePerStep) {
    int resumed = 0;
    auto r = [](int* n) -> Routine {
        for (;;) {
            co_await NextPhysicsStep{};
            ++*n;
        }
    };
    host->StartRoutine(r(&resumed));
    runner.Frames(60);
    EXPECT_EQ(resumed, host->fixedSteps);
    // Sixty frames of 1/60 s make one second, which holds 50 physics steps of 0.02 s.
    EXPECT_EQ(resumed, 50);
}

TEST_F(Routines, GameSecondsStopAtTimeScaleZeroAndRealSecondsDoNot) {
    bool game = false, real = false;
    auto waitGame = [](bool* done) -> Routine {
        co_await Seconds{0.5};
        *done = true;
    };
    auto waitReal = [](bool* done) -> Routine {
        co_await RealSeconds{0.5};
        *done = true;
    };
    host->StartRoutine(waitGame(&game));
    host->StartRoutine(waitReal(&real));
    // Both waits have already begun. The next 60 frames are one real second but no game time.
    runner.world().time().timeScale = 0;
    runner.Frames(60);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    runner.world().time().timeScale = 1;
    // 29 frames are 0.483 s of game time, short of 0.5; two more make 0.517 s. The checks avoid
    // frame 30, where rounding could decide the result.
    runner.Frames(29);
    EXPECT_FALSE(game);
    runner.Frames(2);
    EXPECT_TRUE(game);
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdateAndWaitUntilChecksEveryFrame) {
    int frameSeen = -1;
    bool flag = false;
    bool woke = false;
    auto endOfFrame = [](int* seen) -> Routine {
        co_await EndOfFrame{};
        *seen = static_cast<int>(Time::frameCount());
    };
    auto until = [](bool* f, bool* w) -> Routine {
        // Writing the lambda inside the co_await works here because it captures just a plain
        // pointer, which needs no destruction.
        co_await WaitUntil{[f] { return *f; }};
        *w = true;
    };
    host->StartRoutine(endOfFrame(&frameSeen));
    host->StartRoutine(until(&flag, &woke));
    runner.Frame();
    EXPECT_EQ(frameSeen, 1);
    runner.Frames(3);
    EXPECT_FALSE(woke);
    // Set between frames, so the next frame's check is the first that can see it.
    flag = true;
    runner.Frame();
    EXPECT_TRUE(woke);
}

TEST_F(Routines, RoutineEndsWithItsOwnerDestroyedOrDeactivated) {
    int ticks = 0;
    auto loop = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*n;
        }
    };
    host->StartRoutine(loop(&ticks));
    runner.Frames(2);
    EXPECT_EQ(ticks, 2);
    host->gameObject()->SetActive(false);
    runner.Frames(2);
    EXPECT_EQ(ticks, 2);
    host->gameObject()->SetActive(true);
    runner.Frames(2);
    EXPECT_EQ(ticks, 2);  // deactivation ended it for good

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartRoutine(loop(&ticks));
    // Destroyed before any frame has run, with the loop waiting at its first co_await.
    GameObject::Destroy(other->gameObject());
    runner.Frames(3);
    EXPECT_EQ(ticks, 2);  // marked objects resume no routine
    // Neither the deactivated host's loop nor the destroyed object's loop may remain registered.
    EXPECT_EQ(runner.world().routineCount(), 0u);
}

TEST_F(Routines, StoppedHandleEndsTheRoutine) {
    int ticks = 0;
    auto loop = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*n;
        }
    };
    RoutineHandle h = host->StartRoutine(loop(&ticks));
    runner.Frame();
    EXPECT_TRUE(h.running());
    h.Stop();
    runner.Frame();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, InvokeCallsAfterGameTimeUnlessTheOwnerIsGone) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.7);
    // The delay of 0.7 s is 42 frames, so the checks stand one frame before and one after it.
    runner.Frames(41);  // 0.683 s
    EXPECT_EQ(calls, 0);
    runner.Frames(2);
    EXPECT_EQ(calls, 1);
    runner.Frames(60);
    EXPECT_EQ(calls, 1);

    // The delay is 6 frames; the 30 run below would be ample for the call if the owner still
    // lived.
    host->Invoke([&] { ++calls; }, 0.1);
    GameObject::Destroy(host->gameObject());
    runner.Frames(30);
    EXPECT_EQ(calls, 1);
}

// A condition's captures live exactly as long as the wait: made and destroyed in pairs, whether
// the condition is a named lambda or a std::function. A lambda with such captures written inside
// the co_await does not compile (g++ 12 destroys that temporary twice).
TEST_F(Routines, WaitUntilDestroysTheConditionsCapturesOnce) {
    // Counts constructions minus destructions. Declaring the copy constructor suppresses the
    // implicit move constructor, so moves are copies too and get counted.
    struct Counted {
        int* live;
        explicit Counted(int* l) : live(l) { ++*live; }
        Counted(const Counted& o) : live(o.live) { ++*live; }
        ~Counted() { --*live; }
    };
    // The shared_ptr gives the lambda a destructor that does real work. WaitUntil refuses such a
    // lambda as a temporary but takes it as a named object.
    auto inline_form = [c = std::make_shared<int>()] { return *c == 0; };
    static_assert(!std::is_constructible_v<WaitUntil, decltype(inline_form)>);
    static_assert(std::is_constructible_v<WaitUntil, decltype(inline_form)&>);

    int live = 0;
    bool go = false;
    auto named = [](int* live, bool* go) -> Routine {
        Counted c(live);
        auto ready = [c, go] { return *go; };
        co_await WaitUntil(ready);
    };
    auto function = [](int* live, bool* go) -> Routine {
        Counted c(live);
        std::function<bool()> ready = [c, go] { return *go; };
        co_await WaitUntil(std::move(ready));
    };
    host->StartRoutine(named(&live, &go));
    host->StartRoutine(function(&live, &go));
    runner.Frame();
    EXPECT_GT(live, 0);
    go = true;
    runner.Frames(2);
    // Both coroutines have finished and their frames are gone. A leaked capture would leave the
    // count above zero, one destroyed twice would push it below.
    EXPECT_EQ(live, 0);
}

}  // namespace

namespace {

TEST(RoutineStartedInUpdate, NextFrameAndWaitsResumeInTheFollowingFrame) {
    struct Starter : Behaviour {
        long startedIn = -1, resumedIn = -1, zeroWaitIn = -1;
        void Update() override {
            // Start the routines once; otherwise each later Update would overwrite startedIn and
            // start two more.
            if (startedIn >= 0) return;
            startedIn = Time::frameCount();
            StartRoutine(Next());
            StartRoutine(ZeroSeconds());
        }
        Routine Next() {
            co_await NextFrame{};
            resumedIn = Time::frameCount();
        }
        Routine ZeroSeconds() {
            // Even a wait of zero seconds suspends: the routine goes on in the next frame, not
            // later in the one that started it.
            co_await Seconds{0};
            zeroWaitIn = Time::frameCount();
        }
    };
    test_support::Runner runner;
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    runner.Frames(3);
    EXPECT_EQ(s->resumedIn, s->startedIn + 1);
    EXPECT_EQ(s->zeroWaitIn, s->startedIn + 1);
}

}  // namespace
