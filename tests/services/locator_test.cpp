// Registration under the concrete class, the two duplicate rules, removal on destruction, Get.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"
#include "tests/engine/TestRunner.h"

namespace fixtures {

class Plain : public Services::Service {};

class Single : public Services::Service {
  protected:
    void Awake() override {
        singleInAllScene = true;
        Service::Awake();
    }
};

// A single-across-scenes service that keeps its object, as the play-mode record does.
class KeptSingle : public Single {
  protected:
    void Awake() override {
        Single::Awake();
        engine::GameObject::KeepAcrossLoads(gameObject());
    }
};

}  // namespace fixtures

namespace {

using Services::ServiceLocator;
constexpr const char* kMissing = "服务不存在，服务类型为";
constexpr const char* kReplaced = "服务引用的脚本被修改了，服务类型为";

template <typename T>
T* Spawn(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

struct Locator : ::testing::Test {
    test_support::Runner runner;
    std::size_t Count(const std::string& text) { return runner.log().Count(text); }
};

TEST_F(Locator, GetFindsOnlyTheConcreteClassAndWarnsWithTheQualifiedName) {
    EXPECT_EQ(ServiceLocator::Get<Services::EventSystem>(), nullptr);
    EXPECT_EQ(Count(std::string(kMissing) + "Services::EventSystem"), 1u);

    auto* bus = Spawn<Services::EventSystem>("Bus");
    EXPECT_EQ(ServiceLocator::Get<Services::EventSystem>(), bus);
    EXPECT_EQ(ServiceLocator::Get(typeid(Services::EventSystem)), bus);
    EXPECT_EQ(ServiceLocator::Get(typeid(Services::Service)), nullptr);
    EXPECT_EQ(Count(std::string(kMissing) + "Services::Service"), 1u);
}

TEST_F(Locator, OrdinaryDuplicateWarnsAndWinsAndTheFirstsDestructionRemovesTheEntry) {
    auto* first = Spawn<fixtures::Plain>("First");
    auto* second = Spawn<fixtures::Plain>("Second");
    EXPECT_EQ(Count(std::string(kReplaced) + "fixtures::Plain"), 1u);
    EXPECT_EQ(ServiceLocator::Get<fixtures::Plain>(), second);

    engine::GameObject::Destroy(first->gameObject());
    runner.Frame();
    EXPECT_EQ(ServiceLocator::Get<fixtures::Plain>(), nullptr);
    EXPECT_EQ(Count(std::string(kMissing) + "fixtures::Plain"), 1u);
    // The second instance is alive but no longer registered.
    engine::Ref<fixtures::Plain> alive(second);
    EXPECT_TRUE(alive);
}

TEST_F(Locator, SingleDuplicateDestroysItselfSilently) {
    auto* first = Spawn<fixtures::Single>("First");
    engine::Ref<fixtures::Single> second(Spawn<fixtures::Single>("Second"));
    engine::Ref<engine::GameObject> secondObject(second->gameObject());
    runner.Frame();
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(ServiceLocator::Get<fixtures::Single>(), first);
    EXPECT_TRUE(runner.log().entries.empty());
}

TEST_F(Locator, KeptSingleSurvivesReloadsAndItsFreedEntryReadsEmpty) {
    runner.world().SetBuildList({{"Home", "Scenes/Home.scene",
                                  [](engine::Scene&) { Spawn<fixtures::KeptSingle>("Config"); }}});
    runner.world().LoadSceneNow(0);
    engine::Ref<fixtures::KeptSingle> kept(ServiceLocator::Get<fixtures::KeptSingle>());
    ASSERT_TRUE(kept);

    runner.world().LoadSceneNow(0);  // the scene's own copy arrives again
    runner.Frame();
    EXPECT_EQ(ServiceLocator::Get<fixtures::KeptSingle>(), kept.get());
    EXPECT_EQ(runner.world().keptScene()->ObjectCount(), 1u);

    // Never unregistered, but a freed service is never handed out: Get warns, a newcomer takes
    // over.
    engine::GameObject::Destroy(kept->gameObject());
    runner.Frame();
    EXPECT_EQ(ServiceLocator::Get<fixtures::KeptSingle>(), nullptr);
    EXPECT_EQ(Count(std::string(kMissing) + "fixtures::KeptSingle"), 1u);
    runner.world().LoadSceneNow(0);
    EXPECT_NE(ServiceLocator::Get<fixtures::KeptSingle>(), nullptr);
}

TEST_F(Locator, DestroySelfAtIndexActsOnlyOnTheMatchingIndex) {
    struct Case {
        int set;  // -1: never set
        int asked;
        bool destroyed;
    };
    for (const Case c :
         {Case{-1, 0, false}, Case{3, 2, false}, Case{-1, -1, true}, Case{3, 3, true}}) {
        auto* obj = engine::GameObject::Create("Holder");
        auto* a = obj->AddComponent<fixtures::Plain>();
        engine::Ref<Services::EventSystem> b(obj->AddComponent<Services::EventSystem>());
        if (c.set != -1) a->SetDestroyIndex(c.set);
        a->DestroySelfAtIndex(c.asked);
        engine::Ref<engine::GameObject> held(obj);
        runner.Frame();
        EXPECT_EQ(!held, c.destroyed) << "set " << c.set << " asked " << c.asked;
        EXPECT_EQ(!b, c.destroyed);
        if (held) engine::GameObject::Destroy(obj);
        runner.Frame();
    }
}

}  // namespace

namespace {

// The same instance registered a second time: an ordinary service logs the duplicate warning and
// stays registered; a single-across-scenes one stays registered and alive, silently.
TEST_F(Locator, RegisteringTheSameInstanceAgain) {
    auto* plain = Spawn<fixtures::Plain>("Plain");
    ServiceLocator::Register(plain);
    EXPECT_EQ(Count(std::string(kReplaced) + "fixtures::Plain"), 1u);
    EXPECT_EQ(ServiceLocator::Get<fixtures::Plain>(), plain);

    engine::Ref<fixtures::Single> single(Spawn<fixtures::Single>("Single"));
    ServiceLocator::Register(single.get());
    runner.Frame();
    ASSERT_TRUE(single);
    EXPECT_EQ(ServiceLocator::Get<fixtures::Single>(), single.get());
    EXPECT_EQ(Count(std::string(kReplaced) + "fixtures::Single"), 0u);
}

}  // namespace

// Answers are remembered per world until the registry changes: a class asked for before its
// service exists is found once it registers, a freed one reads empty, a successor is found,
// and another world on the thread has answers of its own.
TEST_F(Locator, RememberedAnswersFollowTheRegistryInEachWorld) {
    EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), nullptr);
    auto* first = Spawn<fixtures::Plain>("First");
    EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), first);
    {
        test_support::Runner other;
        EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), nullptr);
        auto* own = Spawn<fixtures::Plain>("Own");
        EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), own);
    }
    EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), first);
    engine::GameObject::Destroy(first->gameObject());
    runner.Frame();
    EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), nullptr);
    auto* next = Spawn<fixtures::Plain>("Next");
    EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), next);
    EXPECT_EQ(ServiceLocator::Get<fixtures::Plain>(), next);
}

// Callers keep answers while the version stands: lookups leave it, every registration and
// removal moves it.
TEST_F(Locator, VersionMovesWithEveryChangeOfTheRegistryOnly) {
    const std::uint64_t start = ServiceLocator::Version();
    ServiceLocator::TryGet<fixtures::Plain>();
    EXPECT_EQ(ServiceLocator::Version(), start);
    auto* plain = Spawn<fixtures::Plain>("Plain");
    const std::uint64_t registered = ServiceLocator::Version();
    EXPECT_NE(registered, start);
    EXPECT_EQ(ServiceLocator::TryGet<fixtures::Plain>(), plain);
    EXPECT_EQ(ServiceLocator::Version(), registered);
    engine::GameObject::Destroy(plain->gameObject());
    runner.Frame();
    EXPECT_NE(ServiceLocator::Version(), registered);
}
