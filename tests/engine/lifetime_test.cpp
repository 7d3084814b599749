// Deferred destruction, Ref turning empty, keeping objects across synchronous and asynchronous
// scene loads, and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

using namespace engine;

namespace {

// Counts its own destruction in an int owned by the test. The pointer may stay null, as in the
// death test below; if set, the int must still exist when the marker is destroyed.
struct Marker : Behaviour {
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

// Destroy only marks the tree. The handles are checked on both sides of one frame to show when the
// objects really go.
TEST(Lifetime, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    test_support::Runner runner;
    int destroyed = 0;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    parent->AddComponent<Marker>()->destroyed = &destroyed;
    child->AddComponent<Marker>()->destroyed = &destroyed;
    // Taken before the destruction, on the parent, on its child and on a component of the child,
    // so that each kind of target is seen to empty its handle.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Marker> markerRef(child->GetComponent<Marker>());

    GameObject::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_EQ(destroyed, 0);
    runner.Frame();
    // One for the parent and one for the child, though Destroy was called on the parent alone.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    // An emptied handle gives null and not the old address, so a caller can test the pointer it
    // gets.
    EXPECT_EQ(markerRef.get(), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST(Lifetime, RefToAnInterfaceReadsEmptyToo) {
    // Knows nothing of the engine. Its virtual destructor makes it polymorphic, which a run-time
    // cast from it to the object behind it needs.
    struct Named {
        virtual ~Named() = default;
    };
    struct Thing : Behaviour, Named {};
    test_support::Runner runner;
    auto* t = GameObject::Create("t")->AddComponent<Thing>();
    Ref<Named> r(static_cast<Named*>(t));
    EXPECT_TRUE(r);
    // The copy is taken and then moved from, so the handles that remain, r and moved, must both be
    // emptied when the one target goes.
    Ref<Named> copy = r;
    Ref<Named> moved = std::move(copy);
    EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(moved);
    GameObject::Destroy(t->gameObject());
    runner.Frame();
    EXPECT_FALSE(r);
    EXPECT_FALSE(moved);

    // The interface of something that is not an engine object: nothing to watch, so empty.
    struct Loose : Named {};
    Loose loose;
    Ref<Named> none(static_cast<Named*>(&loose));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
}

// Tearing down trees large and small (a scene's root, a lone object): every OnDestroy runs
// parent first, then the lists the frame walks hold none of the freed behaviours, and what
// an OnDestroy makes on the way stays listed and starts.
TEST(Lifetime, TornDownTreesLeaveTheBehaviourListsInOrder) {
    // Logs its object's name when destroyed. The log pointer is used unchecked in OnDestroy, so
    // whoever adds a recorder has to set it before the object can go.
    struct Recorder : Behaviour {
        std::vector<std::string>* log = nullptr;
        bool spawn = false;
        int starts = 0;
        void Start() override { ++starts; }
        void OnDestroy() override {
            log->push_back(gameObject()->name());
            // The new recorder's spawn flag stays false, so the chain ends after one object. It
            // gets the log as well, because the world's end will destroy it too.
            if (spawn) GameObject::Create("spawned")->AddComponent<Recorder>()->log = log;
        }
    };
    std::vector<std::string> log;  // outlives the world, whose end destroys what is left
    test_support::Runner runner;
    World& w = runner.world();
    // Gives each object two behaviours, the recorder and a collider, so that both the behaviour
    // list and the collider list have entries to lose.
    auto add = [&log](GameObject* g) {
        auto* r = g->AddComponent<Recorder>();
        r->log = &log;
        g->AddComponent<BoxCollider2D>();
        return r;
    };
    GameObject* big = GameObject::Create("big");
    add(big)->spawn = true;
    std::vector<std::string> expected{"big"};
    // Ten objects with the root. The names are gathered in creation order, which is the order the
    // teardown is expected to follow after the parent.
    for (int i = 0; i < 9; ++i) {
        std::string name = "part" + std::to_string(i);
        add(GameObject::Create(name, big->transform()));
        expected.push_back(name);
    }
    GameObject* small = GameObject::Create("small");
    add(small);
    expected.push_back("small");
    // Created last and never destroyed: its entries must come through the removal of those in
    // front of them.
    Recorder* stays = add(GameObject::Create("stays"));
    // Lets every recorder start before the teardown, so a second Start of the survivor would show
    // up in the final count.
    runner.Frame();

    GameObject::Destroy(big);
    GameObject::Destroy(small);
    runner.Frame();
    // Trees go in the order they were marked, and within a tree the parent goes before its parts.
    EXPECT_EQ(log, expected);
    auto* spawned = GameObject::Find("spawned")->GetComponent<Recorder>();
    ASSERT_NE(spawned, nullptr);
    // The spawned recorder was added while the others were being torn down, yet it is listed once,
    // behind the entries of the survivor.
    EXPECT_EQ(w.behaviours(),
              (std::vector<Behaviour*>{stays, stays->GetComponent<BoxCollider2D>(), spawned}));
    // The spawned object has no collider, so the survivor's is the only one left.
    EXPECT_EQ(w.colliders(), (std::vector<Behaviour*>{stays->GetComponent<BoxCollider2D>()}));
    // The spawned recorder could not start in the frame that made it; this one starts it, and the
    // survivor is not started again.
    runner.Frame();
    EXPECT_EQ(spawned->starts, 1);
    EXPECT_EQ(stays->starts, 1);
}

// A build's behaviours (few or many, of mixed execution orders, among ones already listed) join
// the lists in dispatch order, and each is listed by the time it awakes.
TEST(Lifetime, BuiltBehavioursAreListedInDispatchOrderBeforeTheyAwake) {
    // Notes at its own Awake whether the world's list already holds it, which a check after the
    // build could not tell.
    struct Ordered : Behaviour {
        explicit Ordered(int o) : order(o) {}
        int order;
        bool listedAtAwake = false;
        int ExecutionOrder() const override { return order; }
        void Awake() override {
            const auto& all = World::current().behaviours();
            listedAtAwake = std::find(all.begin(), all.end(), this) != all.end();
        }
    };
    // Holds repeats, negatives and values on both sides of the early object's 5, so the sort meets
    // ties as well as entries that belong ahead of listed ones.
    const int orders[] = {0, 5, -100, 0, 5, 10, -3, 0};
    // A build of 3 uses the orders 0, 5 and -100; one of 40 goes through the table of eight five
    // times.
    for (int count : {3, 40}) {
        test_support::Runner runner;
        World& w = runner.world();
        std::vector<Ordered*> made;
        // The size is read before the new entry is pushed, so objects 0, 3, 6 and so on get a
        // collider.
        auto make = [&made](const char* name, int order, Transform* parent) {
            GameObject* g = GameObject::Create(name, parent);
            auto* b = g->AddComponent<Ordered>(order);
            if (made.size() % 3 == 0) g->AddComponent<BoxCollider2D>();
            made.push_back(b);
            return g;
        };
        // Made outside the build and therefore already listed, with orders 5 and 20: the built
        // behaviours have to be merged before, between and after them.
        make("early", 5, nullptr);
        make("late", 20, nullptr);
        Template tpl{"build", [&](Transform* parent) {
                         GameObject* root = make("root", 0, parent);
                         for (int i = 0; i < count; ++i)
                             make("part", orders[i % std::size(orders)], root->transform());
                         return root;
                     }};
        GameObject::Instantiate(tpl);
        // Works out the expected list independently, by gathering every behaviour in scene order
        // and sorting it.
        std::vector<Behaviour*> all;
        for (const auto& o : w.activeScene()->objects())
            for (const auto& c : o->components())
                if (c->Is(Component::kBehaviour)) all.push_back(static_cast<Behaviour*>(c.get()));
        // Stable, so behaviours of equal order keep their creation order; a plain sort could leave
        // the ties in any order.
        std::stable_sort(all.begin(), all.end(), [](const Behaviour* a, const Behaviour* b) {
            return a->executionOrderValue() < b->executionOrderValue();
        });
        EXPECT_EQ(w.behaviours(), all) << count;
        // Filtered from the sorted list, so the colliders are expected in the same dispatch order.
        std::vector<Behaviour*> colliders;
        for (Behaviour* b : all)
            if (b->Is(Component::kCollider)) colliders.push_back(b);
        EXPECT_EQ(w.colliders(), colliders) << count;
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_TRUE(made[i]->listedAtAwake) << count << " built, #" << i;
    }
}

#ifndef NDEBUG
// Debug builds stop at an empty handle's dereference and name its type, for a freed target and
// for one that was never set, through -> and through *.
TEST(LifetimeDeathTest, DereferencingAnEmptyRefStopsAndNamesTheType) {
    // In this style the child process runs the test binary afresh up to the statement, instead of
    // carrying on from a fork of the running test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handle is used once while its target lives and again after the frame has freed it. The
    // pattern leaves room before Marker because the type sits in an unnamed namespace.
    EXPECT_DEATH(
        {
            test_support::Runner runner;
            Ref<Marker> r(GameObject::Create("m")->AddComponent<Marker>());
            GameObject::Destroy(r->gameObject());
            runner.Frame();
            (void)r->destroyed;
        },
        "engine::Ref<.*Marker> dereferenced while empty");
    // No world is needed here: a handle that was never set must stop on its own, this time through
    // the * operator.
    EXPECT_DEATH(
        {
            Ref<GameObject> never;
            (void)(*never).name();
        },
        "engine::Ref<engine::GameObject> dereferenced while empty");
}
#endif

// Two scenes, each adding one named object and counting its builds under its own build index. The
// tests begin with "First" already loaded.
struct LoadFixture : ::testing::Test {
    test_support::Runner runner;
    int builds[2] = {0, 0};
    void SetUp() override {
        runner.world().SetBuildList({
            {"First", "Scenes/First.scene",
             [this](Scene&) {
                 ++builds[0];
                 GameObject::Create("fromFirst");
             }},
            {"Second", "Scenes/Second.scene",
             [this](Scene&) {
                 ++builds[1];
                 GameObject::Create("fromSecond");
             }},
        });
        // Builds the first scene at once, so the tests need no frame before they can find
        // "fromFirst".
        runner.world().LoadSceneNow(0);
    }
};

TEST_F(LoadFixture, KeptObjectSurvivesASynchronousLoadAndTheRestGoes) {
    GameObject* kept = GameObject::Create("kept");
    GameObject::Create("child", kept->transform());
    // Called on the root alone; the child is expected to come along with it.
    GameObject::KeepAcrossLoads(kept);
    // A handle and not a plain pointer, since this object is freed by the load and is asked about
    // afterwards.
    Ref<GameObject> first(GameObject::Find("fromFirst"));
    SceneManager::LoadScene(1);
    // The request alone changes nothing: the old scene stays active until the frame is over.
    EXPECT_EQ(runner.world().activeScene()->buildIndex(), 0);
    runner.Frame();  // takes effect at the end of this frame
    EXPECT_EQ(runner.world().activeScene()->buildIndex(), 1);
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    // The plain pointer is still valid because the kept object is carried over as it is, not
    // copied.
    EXPECT_NE(kept->transform()->Find("child"), nullptr);
    EXPECT_NE(GameObject::Find("fromSecond"), nullptr);
}

TEST_F(LoadFixture, AsynchronousLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    GameObject* kept = GameObject::Create("kept");
    GameObject::KeepAcrossLoads(kept);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Must be set before frames run, as the load would otherwise activate as soon as it was ready.
    op->SetAllowSceneActivation(false);
    runner.Frames(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // The scene's build function belongs to activation, so it has not run even though the progress
    // stands at 0.9.
    EXPECT_EQ(builds[1], 0);
    op->SetAllowSceneActivation(true);
    // One frame is enough from here: the load was already waiting, and both the build and the done
    // flag follow in it.
    runner.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(builds[1], 1);
    EXPECT_EQ(runner.world().activeScene()->name(), "Second");
    EXPECT_NE(GameObject::Find("kept"), nullptr);
}

TEST_F(LoadFixture, RoutineAwaitingALoadResumesInTheFrameAfterActivation) {
    // The frame number starts at -1, which no frame has, so a routine that never resumed would
    // fail the comparison.
    struct Loader : Behaviour {
        long resumedFrame = -1;
        long activatedFrame = -1;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync(1);
            co_await WaitFor(op);
            resumedFrame = Time::frameCount();
        }
    };
    GameObject* holder = GameObject::Create("holder");
    // Without this the holder would go with the first scene, and its routine would be gone before
    // it could resume.
    GameObject::KeepAcrossLoads(holder);
    auto* loader = holder->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    // Stops at the frame in which the new scene becomes active, with 20 frames as the limit, so
    // the count read next is the activation frame.
    ASSERT_TRUE(
        runner.RunUntil([&] { return runner.world().activeScene()->buildIndex() == 1; }, 20));
    long activated = Time::frameCount();
    runner.Frame();
    EXPECT_EQ(loader->resumedFrame, activated + 1);
}

// No build list is set, so both indices are unknown. The asynchronous call reports this by
// returning null, the other by its log entry alone.
TEST(Lifetime, UnknownSceneIndexIsRefusedWithAnError) {
    test_support::Runner runner;
    runner.ExpectError("couldn't be loaded because it is not in the build list");
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    SceneManager::LoadScene(4);
    runner.Frame();
    // One entry from each call; the size has to hold before the first entry is read.
    ASSERT_EQ(runner.log().entries.size(), 2u);
    EXPECT_EQ(runner.log().entries[0].level, LogLevel::Error);
}

TEST(Lifetime, InstantiateAwakesTheWholeTreeAfterItIsBuilt) {
    struct NeedsChild : Behaviour {
        bool sawChild = false;
        // Looks two levels down, so it finds the object only if the whole tree stands when Awake
        // runs.
        void Awake() override { sawChild = transform()->Find("Texts/Damage") != nullptr; }
    };
    test_support::Runner runner;
    Template tpl{"horse", [](Transform* parent) {
                     GameObject* root = GameObject::Create("horse", parent);
                     // Added before its children exist on purpose: an Awake run on the spot would
                     // find no "Texts/Damage".
                     root->AddComponent<NeedsChild>();
                     GameObject* texts = GameObject::Create("Texts", root->transform());
                     GameObject::Create("Damage", texts->transform());
                     return root;
                 }};
    GameObject* holder = GameObject::Create("holder");
    GameObject* copy = GameObject::Instantiate(tpl, holder->transform());
    EXPECT_TRUE(copy->GetComponent<NeedsChild>()->sawChild);
    // The holder reaches the template as its parent argument, so the copy hangs in its place from
    // the start and is not moved there later.
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
}

// A build inside an Awake (a behaviour instantiating a template while its own tree is being
// awoken) awakes its own tree at once; the outer tree then goes on in order, and the next build
// does the same.
TEST(Lifetime, BuildInsideAnAwakeAwakesItselfAndTheOuterBuildGoesOn) {
    // Logs its name when it awakes and then, if it was given a template, builds that below itself.
    struct Traced : Behaviour {
        std::vector<std::string>* trace = nullptr;
        const Template* inner = nullptr;
        void Awake() override {
            // Logged before the inner build, so the outer name comes ahead of the names that the
            // build adds.
            trace->push_back(gameObject()->name());
            if (inner) Instantiate(*inner, transform());
        }
        static GameObject* Make(const char* name, Transform* parent, std::vector<std::string>* t,
                                const Template* inner = nullptr) {
            GameObject* g = GameObject::Create(name, parent);
            auto* b = g->AddComponent<Traced>();
            // Set after the component was added, which works because Make is called inside a
            // template's build, where Awake waits. Awake uses the pointer unchecked, so outside a
            // build it would still be null.
            b->trace = t;
            b->inner = inner;
            return g;
        }
        static GameObject* Instantiate(const Template& tpl, Transform* parent) {
            return GameObject::Instantiate(tpl, parent);
        }
    };
    test_support::Runner runner;
    std::vector<std::string> trace;
    Template inner{"inner", [&trace](Transform* parent) {
                       GameObject* root = Traced::Make("i1", parent, &trace);
                       Traced::Make("i2", root->transform(), &trace);
                       return root;
                   }};
    Template outer{"outer", [&](Transform* parent) {
                       // Holds the address of the inner template, which must therefore live as
                       // long as the outer one is used.
                       GameObject* root = Traced::Make("a", parent, &trace, &inner);
                       Traced::Make("b", root->transform(), &trace);
                       Traced::Make("c", root->transform(), &trace);
                       return root;
                   }};
    // The inner tree is awoken completely while a is still in its Awake; b and c, already waiting
    // from the outer build, follow.
    const std::vector<std::string> once{"a", "i1", "i2", "b", "c"};
    GameObject::Instantiate(outer);
    EXPECT_EQ(trace, once);
    trace.clear();
    // Repeated in the same world, so anything the nested build left behind would change the order
    // the second time.
    GameObject::Instantiate(outer);
    EXPECT_EQ(trace, once);
}

// Activating a parent enables each of its children once, however many it has.
TEST(Lifetime, ActivationReachesEveryChildOnce) {
    struct Counted : Behaviour {
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    for (int count : {1, 15, 16, 17, 40}) {
        test_support::Runner runner;
        GameObject* parent = GameObject::Create("parent");
        std::vector<Counted*> children;
        for (int i = 0; i < count; ++i)
            children.push_back(
                GameObject::Create("child", parent->transform())->AddComponent<Counted>());
        parent->SetActive(false);
        parent->SetActive(true);
        // One enable when the child was created under an active parent and one from the
        // reactivation; a child skipped or reached twice would give 1 or 3.
        for (Counted* c : children) EXPECT_EQ(c->enables, 2) << count << " children";
    }
}

// Lookups by class find subclasses and interfaces of every kind (the frame's tagged kinds and
// plain classes alike), skip components marked for destruction, and go into inactive children
// only when asked.
TEST(Lifetime, ComponentLookupsFindSubclassesAndSkipTheDestroyed) {
    struct Named {
        virtual ~Named() = default;
    };
    // Found as an Image, as its base Graphic, and through an interface the engine does not know.
    struct NamedImage : Image, Named {};
    struct Plain : Behaviour {};
    test_support::Runner runner;
    GameObject* root = GameObject::Create("root");
    auto* rect = root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    auto* image = root->AddComponent<NamedImage>();
    auto* box = root->AddComponent<BoxCollider2D>();
    auto* plain = root->AddComponent<Plain>();
    GameObject* child = GameObject::Create("child", root->transform());
    auto* text = child->AddComponent<Text>();
    // Puts the Text in an inactive child, so the lookups through the tree differ by their flag.
    child->SetActive(false);

    EXPECT_EQ(root->GetComponent<RectTransform>(), rect);
    EXPECT_EQ(root->GetComponent<Canvas>(), canvas);
    EXPECT_EQ(root->GetComponent<Graphic>(), image);
    // The interface is a second base, so its address may differ from the image's; the lookup must
    // return the adjusted pointer, not the component's own.
    EXPECT_EQ(root->GetComponent<Named>(), static_cast<Named*>(image));
    EXPECT_EQ(root->GetComponent<Collider2D>(), box);
    EXPECT_EQ(root->GetComponent<Plain>(), plain);
    EXPECT_EQ(root->GetComponent<Image>(), image);
    EXPECT_EQ(root->GetComponent<NamedImage>(), image);
    EXPECT_EQ(root->GetComponent<BoxCollider2D>(), box);
    // The first match in the order of adding. The RectTransform comes earlier but is not a
    // Behaviour, so the canvas is the answer.
    EXPECT_EQ(root->GetComponent<Behaviour>(), canvas);
    EXPECT_EQ(root->GetComponent<Text>(), nullptr);
    EXPECT_EQ(root->GetComponents<Behaviour>(),
              (std::vector<Behaviour*>{canvas, image, box, plain}));
    // The RectTransform and the four behaviours; no separate plain transform is counted beside it.
    EXPECT_EQ(root->GetComponents<Component>().size(), 5u);

    std::vector<Graphic*> graphics;
    root->GetComponentsInChildren(graphics);
    EXPECT_EQ(graphics, (std::vector<Graphic*>{image}));
    graphics.clear();
    root->GetComponentsInChildren(graphics, true);
    EXPECT_EQ(graphics, (std::vector<Graphic*>{image, text}));
    EXPECT_EQ(root->GetComponentInChildren<Text>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Text>(true), text);

    // Marks the component alone and no frame follows, so the image still exists while the lookups
    // already pass over it.
    GameObject::Destroy(image);
    EXPECT_EQ(root->GetComponent<Graphic>(), nullptr);
    EXPECT_EQ(root->GetComponent<Named>(), nullptr);
    EXPECT_EQ(root->GetComponents<Behaviour>(), (std::vector<Behaviour*>{canvas, box, plain}));
}

TEST(Physics, PointQueryReturnsTheTopmostThenNewestCollider) {
    test_support::Runner runner;
    auto make = [](const char* name, Vec3 pos, int order) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<BoxCollider2D>();
        c->size = {2, 2};
        c->queryOrder = order;
        return c;
    };
    // The boxes are 2 wide, so low covers x from -1 to 1 and newer from -0.5 to 1.5. The point 0.2
    // lies in both, -0.8 in low alone.
    auto* low = make("low", {0, 0, 0}, 0);
    auto* newer = make("newer", {0.5f, 0, 0}, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), newer);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.8f, 0}), low);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
    // Covers x from -1.5 to 0.5 and so also holds the point 0.2; its query order of 1 puts it
    // ahead of the others.
    auto* top = make("top", {-0.5f, 0, 0}, 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), top);
    top->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), newer);
    // Asked again at the same point, each change to what decides the answer is seen.
    newer->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), low);
    newer->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), newer);
    // A higher query order beats being newer, so the older box now wins.
    low->queryOrder = 1;
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), low);
    // Shrinks low to x from -0.1 to 0.1, which leaves 0.2 outside, so its higher order no longer
    // matters.
    low->size = {0.2f, 0.2f};
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), newer);
    // A destroyed collider answers until it goes at the end of the frame.
    GameObject::Destroy(newer->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), newer);
    runner.Frame();
    // Nothing is left at the point: newer is gone, low is too small and top is inactive.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), nullptr);
}

// The query keeps each box between frames: a move, scaling or reparenting anywhere above the
// collider, or a new size or offset, must be seen at the next query.
TEST(Physics, PointQuerySeesEveryChangeAboveTheCollider) {
    // The collider sits two levels below the object that moves first. Each query caches the box
    // anew, so every following change has an old box to invalidate.
    test_support::Runner runner;
    GameObject* board = GameObject::Create("board");
    GameObject* lane = GameObject::Create("lane", board->transform());
    GameObject* marker = GameObject::Create("marker", lane->transform());
    auto* box = marker->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    board->transform()->SetLocalPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), box);
    lane->transform()->SetLocalScale({4, 4, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0}), box);
    // Under the scale of 4 this is 2 units wide, from 9 to 11, so 11.5 is now outside.
    box->size = {0.5f, 0.5f};
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0}), nullptr);
    // The offset is scaled too: 0.5 * 4 moves the centre from 10 to 12.
    box->offset = {0.5f, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({12, 0}), box);
    GameObject* other = GameObject::Create("other");
    other->transform()->SetLocalPosition({-20, 0, 0});
    // Passing false keeps the local values, so the scale and offset now count from the new parent:
    // -20 + 2 puts the centre at -18.
    lane->transform()->SetParent(other->transform(), false);
    EXPECT_EQ(Physics2D::OverlapPoint({12, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-18, 0}), box);
    // The new parent counts as much as the old one did.
    other->transform()->SetLocalPosition({-30, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({-18, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-28, 0}), box);
}

TEST(Physics, KinematicMoveIsAppliedAtTheNextPhysicsStep) {
    test_support::Runner runner{{}, 0.02};
    auto* body = GameObject::Create("body")->AddComponent<Rigidbody2D>();
    body->MovePosition({3, 4});
    // The move is only noted; the position is unchanged until a physics step runs, and here a
    // frame of 0.02 s holds exactly one.
    EXPECT_EQ(body->position(), Vec2(0, 0));
    runner.Frame();
    EXPECT_EQ(body->position(), Vec2(3, 4));
    body->velocity = {1, 0};
    // 50 steps of 0.02 s at speed 1 add 1 to x, from 3 to 4; the tolerance allows for rounding
    // over the sum.
    runner.Frames(50);
    EXPECT_NEAR(body->position().x, 4.0f, 1e-4);
}

TEST(TransformTree, FindByPathAndWorldPlacementThroughParents) {
    test_support::Runner runner;
    GameObject* root = GameObject::Create("root");
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalScale({2, 2, 1});
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    b->transform()->SetLocalPosition({1, 1, 0});
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(root->transform()->Find("a/c"), nullptr);
    // The root's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(b->transform()->position(), Vec3(12, 2, 0));
    GameObject* other = GameObject::Create("other");
    // Passing true keeps the world placement and recomputes the local one. The new parent is at
    // the origin and unscaled, so the two come out equal.
    b->transform()->SetParent(other->transform(), true);
    EXPECT_EQ(b->transform()->position(), Vec3(12, 2, 0));
    EXPECT_EQ(b->transform()->localPosition(), Vec3(12, 2, 0));
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 7);
        EXPECT_EQ(x, b.Range(0, 7));
        EXPECT_GE(x, 0);
        // The upper bound is excluded for whole numbers, whereas the float range below may reach
        // its own.
        EXPECT_LT(x, 7);
        float f = a.Range(1.0f, 2.0f);
        // The result is not needed, but the draw is: without it b would fall behind a and the next
        // whole numbers would differ.
        b.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty range gives its lower bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
