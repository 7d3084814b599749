#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"

TEST(ServiceLocatorSmoke, RegistersOnCreation) {
    engine::headless::HeadlessRunner runner;
    auto* obj = engine::GameObject::Create("Bus");
    auto* bus = obj->AddComponent<Services::EventSystem>();
    EXPECT_EQ(Services::ServiceLocator::Get<Services::EventSystem>(), bus);
}

namespace {
struct Counter {
    int calls = 0;
    void On(int) { ++calls; }
};
}  // namespace

TEST(ServiceLocatorSmoke, BusCompiles) {
    engine::headless::HeadlessRunner runner;
    auto* bus = engine::GameObject::Create("Bus")->AddComponent<Services::EventSystem>();
    Counter c;
    bus->AddListener(Services::EEvent::AfterLoadScene, engine::Callback<int>(&c, &Counter::On));
    bus->Invoke(Services::EEvent::AfterLoadScene, 3);
    bus->RemoveListener(Services::EEvent::AfterLoadScene, engine::Callback<int>(&c, &Counter::On));
    bus->Invoke(Services::EEvent::AfterLoadScene, 3);
    EXPECT_EQ(c.calls, 1);
}
