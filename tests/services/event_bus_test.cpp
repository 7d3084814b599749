// The event bus: signatures fixed by first use, refusal of other signatures, listener order,
// removal by equality, snapshot raises and nested raises.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"

namespace {

using Services::EEvent;
enum class Side { None, A, B };  // stands in for the battle's Team: any payload type works

std::string Mismatch(const char* event) {
    return std::string("响应方法的类型不符合事件所要求的类型,事件名为") + event;
}

struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    std::function<void(int)> onRound;  // extra work done inside OnRound
    void OnIndex(int index) { calls->push_back(name + std::to_string(index)); }
    void OnLong(long index) { calls->push_back(name + "long" + std::to_string(index)); }
    void OnWinner(Side side) { calls->push_back(name + std::to_string(static_cast<int>(side))); }
    void OnRound(Side, int round) {
        calls->push_back(name + std::to_string(round));
        if (onRound) onRound(round);
    }
    void OnNothing() { calls->push_back(name); }
};

struct EventBus : ::testing::Test {
    engine::headless::HeadlessRunner runner;
    Services::EventSystem* bus =
        engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
    std::vector<std::string> calls;
    Recorder x{&calls, "X", {}};
    Recorder y{&calls, "Y", {}};

    engine::Callback<int> Index(Recorder& r) { return {&r, &Recorder::OnIndex}; }
    engine::Callback<Side, int> Round(Recorder& r) { return {&r, &Recorder::OnRound}; }
    std::size_t Warnings() { return runner.log().entries.size(); }
};

TEST_F(EventBus, ARaiseBeforeAnyListenerDeclaresTheRaisersSignature) {
    bus->Invoke(EEvent::OnGameEnd, Side::B);
    EXPECT_EQ(Warnings(), 0u);
    bus->AddListener(EEvent::OnGameEnd, engine::Callback<Side>(&x, &Recorder::OnWinner));
    bus->AddListener(EEvent::OnGameEnd, Index(y));  // int is not Side
    bus->Invoke(EEvent::OnGameEnd, Side::A);
    EXPECT_EQ(calls, (std::vector<std::string>{"X1"}));
    EXPECT_EQ(runner.log().Texts(), (std::vector<std::string>{Mismatch("OnGameEnd")}));
}

// A raise or a removal before any registration fixes the signature as much as a registration:
// a listener of another signature is refused afterwards.
TEST_F(EventBus, ARaiseOrARemovalFixesTheSignature) {
    const std::vector<std::pair<const char*, std::function<void()>>> firstUses = {
        {"raise", [&] { bus->Invoke(EEvent::OnGameEnd, Side::B); }},
        {"removal",
         [&] {
             bus->RemoveListener(EEvent::OnGameEnd,
                                 engine::Callback<Side>(&x, &Recorder::OnWinner));
         }},
    };
    for (const auto& [name, firstUse] : firstUses) {
        SCOPED_TRACE(name);
        bus = engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
        calls.clear();
        runner.log().entries.clear();
        firstUse();
        bus->AddListener(EEvent::OnGameEnd, Index(y));  // int is not Side
        bus->AddListener(EEvent::OnGameEnd, engine::Callback<Side>(&x, &Recorder::OnWinner));
        bus->Invoke(EEvent::OnGameEnd, Side::A);
        EXPECT_EQ(calls, (std::vector<std::string>{"X1"}));
        EXPECT_EQ(runner.log().Texts(), (std::vector<std::string>{Mismatch("OnGameEnd")}));
    }
}

TEST_F(EventBus, EveryOperationWithAnotherSignatureIsRefusedAndChangesNothing) {
    // Each first use declares the id as (int) and leaves X registered; each mismatch after it is
    // logged and ignored.
    auto addX = [&] { bus->AddListener(EEvent::AfterLoadScene, Index(x)); };
    const std::vector<std::pair<const char*, std::function<void()>>> firstUses = {
        {"registration", addX},
        {"removal",
         [&] {
             bus->RemoveListener(EEvent::AfterLoadScene, Index(x));
             addX();
         }},
        {"raise",
         [&] {
             bus->Invoke(EEvent::AfterLoadScene, 0);
             addX();
         }},
    };
    for (const auto& [name, firstUse] : firstUses) {
        SCOPED_TRACE(name);
        auto* fresh = engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
        bus = fresh;
        firstUse();
        calls.clear();
        runner.log().entries.clear();

        bus->AddListener(EEvent::AfterLoadScene, engine::Callback<long>(&y, &Recorder::OnLong));
        bus->AddListener(EEvent::AfterLoadScene, engine::Callback<>(&y, &Recorder::OnNothing));
        bus->RemoveListener(EEvent::AfterLoadScene, engine::Callback<long>(&x, &Recorder::OnLong));
        bus->Invoke(EEvent::AfterLoadScene, 7u);          // unsigned is not int
        bus->Invoke(EEvent::AfterLoadScene, Side::A, 7);  // another arity
        EXPECT_EQ(runner.log().Count(Mismatch("AfterLoadScene")), 5u);
        EXPECT_TRUE(calls.empty());

        bus->Invoke(EEvent::AfterLoadScene, 7);
        EXPECT_EQ(calls, (std::vector<std::string>{"X7"}));
    }
}

TEST_F(EventBus, OrderDoubleRegistrationAndRemovalOfTheLastEqualCallback) {
    bus->RemoveListener(EEvent::BeforeLoadScene, Index(x));  // never added: nothing happens
    bus->AddListener(EEvent::BeforeLoadScene, Index(x));
    bus->AddListener(EEvent::BeforeLoadScene, Index(y));
    bus->AddListener(EEvent::BeforeLoadScene, Index(x));
    bus->Invoke(EEvent::BeforeLoadScene, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"X1", "Y1", "X1"}));

    calls.clear();
    // A freshly built callback for the same receiver and handler removes the last registration.
    bus->RemoveListener(EEvent::BeforeLoadScene, engine::Callback<int>(&x, &Recorder::OnIndex));
    bus->Invoke(EEvent::BeforeLoadScene, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"X2", "Y2"}));

    calls.clear();
    bus->RemoveListener(EEvent::BeforeLoadScene, Index(x));
    bus->RemoveListener(EEvent::BeforeLoadScene, Index(y));
    bus->Invoke(EEvent::BeforeLoadScene, 3);  // an emptied list stays declared
    bus->AddListener(EEvent::BeforeLoadScene, engine::Callback<>(&x, &Recorder::OnNothing));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(runner.log().Texts(), (std::vector<std::string>{Mismatch("BeforeLoadScene")}));
}

TEST_F(EventBus, ANestedRaiseSeesAListenerAddedBeforeItButTheOuterRaiseDoesNot) {
    // X answers round 1 by adding Y and passing the turn, as the opponent's purchase does.
    x.onRound = [&](int round) {
        if (round != 1) return;
        bus->AddListener(EEvent::OnNextRound, Round(y));
        bus->Invoke(EEvent::OnNextRound, Side::B, 2);
    };
    bus->AddListener(EEvent::OnNextRound, Round(x));
    bus->Invoke(EEvent::OnNextRound, Side::A, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"X1", "X2", "Y2"}));

    calls.clear();
    x.onRound = [&](int) { bus->RemoveListener(EEvent::OnNextRound, Round(y)); };
    bus->Invoke(EEvent::OnNextRound, Side::A, 3);  // removed during the raise: still called
    bus->Invoke(EEvent::OnNextRound, Side::A, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"X3", "Y3", "X4"}));
}

TEST(EventSystemCore, CreateEventRefusesNonCallbacksAndRedeclarations) {
    engine::headless::HeadlessRunner runner;
    Services::EventSystemCore core;
    core.CreateEvent<int>(EEvent::OnGameEnd);
    EXPECT_FALSE(core.typeDict.contains(EEvent::OnGameEnd));
    core.CreateEvent<engine::Callback<int>>(EEvent::OnGameEnd);
    core.CreateEvent<engine::Callback<Side>>(EEvent::OnGameEnd);
    EXPECT_TRUE(core.Check<engine::Callback<int>>(EEvent::OnGameEnd));
    EXPECT_EQ(runner.log().Texts(),
              (std::vector<std::string>{"int不是Delegate的子类", "名为OnGameEnd的事件已存在"}));
}

TEST(EventSystemService, InitialisesBeforeDefaultOrderComponentsOfItsScene) {
    // A service created before the bus in the same scene still finds it in its own Awake.
    struct EarlyUser : Services::Service {
        Services::EventSystem* seen = nullptr;
        void Awake() override {
            Service::Awake();
            seen = Services::ServiceLocator::Get<Services::EventSystem>();
        }
    };
    engine::headless::HeadlessRunner runner;
    runner.world().BeginBuild();
    auto* user = engine::GameObject::Create("User")->AddComponent<EarlyUser>();
    auto* bus = engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
    runner.world().EndBuild();
    EXPECT_EQ(user->seen, bus);
}

}  // namespace
