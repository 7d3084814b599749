// Filling of marked fields before the first frame (OtherAttribute through MarkOther).
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/ServiceLocator.h"

namespace fixtures {

class Road : public Services::Service {};
class FastRoad : public Road {};
class Shop : public Services::Service {};
class Absent : public Services::Service {};
struct IShop {
    virtual ~IShop() = default;
};

class Core : public Services::Service {
  public:
    engine::Ref<Road> road;
    engine::Ref<Road> fastRoad;   // marker names a subclass: looked up as FastRoad
    engine::Ref<Road> wrongMark;  // marker names an unrelated class: looked up as Road
    engine::Ref<Absent> absent;
    engine::Ref<Services::Service> anyService;  // cannot be marked
    Road* seenInStart = nullptr;

    Core() {
        MarkOther(&Core::road);
        MarkOther(&Core::fastRoad, Services::OtherAttribute<FastRoad>{});
        MarkOther(&Core::wrongMark, Services::OtherAttribute<Shop>{});
        MarkOther(&Core::absent);
    }

  protected:
    void Start() override {
        Service::Start();
        seenInStart = road.get();
    }
};

class DerivedCore : public Core {
  public:
    engine::Ref<Shop> shop;
    DerivedCore() { MarkOther(&DerivedCore::shop); }
};

// A base that keeps a marked field private, and a class derived from it with one of its own.
class Keeper : public Services::Service {
  public:
    Keeper() { MarkOtherPrivate(&Keeper::_road); }
    Road* KeptRoad() const { return _road.get(); }

  private:
    engine::Ref<Road> _road;
};

class DerivedKeeper : public Keeper {
  public:
    DerivedKeeper() { MarkOtherPrivate(&DerivedKeeper::_shop); }
    Shop* OwnShop() const { return _shop.get(); }

  private:
    engine::Ref<Shop> _shop;
};

}  // namespace fixtures

// Only Ref fields of strict subclasses of Service can carry the marker.
static_assert(Services::CanMarkOther<engine::Ref<fixtures::Road>>);
static_assert(!Services::CanMarkOther<engine::Ref<Services::Service>>);
static_assert(!Services::CanMarkOther<engine::Ref<fixtures::IShop>>);
static_assert(!Services::CanMarkOther<fixtures::Road*>);

namespace {

using namespace fixtures;

struct Injection : ::testing::Test {
    engine::headless::HeadlessRunner runner;
    Road* road = nullptr;
    FastRoad* fast = nullptr;
    Shop* shop = nullptr;

    // The client comes first in the scene: every Awake still runs before any Start.
    template <typename C>
    C* BuildScene() {
        runner.world().BeginBuild();
        auto* client = engine::GameObject::Create("Client")->AddComponent<C>();
        road = engine::GameObject::Create("Road")->AddComponent<Road>();
        fast = engine::GameObject::Create("FastRoad")->AddComponent<FastRoad>();
        shop = engine::GameObject::Create("Shop")->AddComponent<Shop>();
        runner.world().EndBuild();
        return client;
    }
};

TEST_F(Injection, FillsMarkedFieldsBeforeTheFirstFrameOverwritingPresetValues) {
    auto* core = BuildScene<Core>();
    core->road = fast;  // an authored value is replaced
    core->absent = nullptr;
    engine::Ref<Services::Service> preset(shop);
    core->anyService = preset;
    runner.Frame();

    EXPECT_EQ(core->road.get(), road);
    EXPECT_EQ(core->seenInStart, road);  // usable right after the base Start
    EXPECT_EQ(core->fastRoad.get(), fast);
    EXPECT_EQ(core->wrongMark.get(), road);
    EXPECT_FALSE(core->absent);
    EXPECT_EQ(core->anyService, preset);
    EXPECT_EQ(runner.log().Count("服务不存在，服务类型为fixtures::Absent"), 1u);
}

TEST_F(Injection, FieldsMarkedByABaseClassAreFilledToo) {
    auto* core = BuildScene<DerivedCore>();
    runner.Frame();
    EXPECT_EQ(core->road.get(), road);
    EXPECT_EQ(core->fastRoad.get(), fast);
    EXPECT_EQ(core->shop.get(), shop);
}

// Private fields of a base class are not visited: a derived instance leaves them empty, while an
// instance of the base itself and the derived class's own private fields are filled.
TEST_F(Injection, PrivateFieldsOfABaseClassAreNotFilled) {
    auto* base = BuildScene<Keeper>();
    runner.Frame();
    EXPECT_EQ(base->KeptRoad(), road);

    auto* derived = BuildScene<DerivedKeeper>();
    runner.Frame();
    EXPECT_EQ(derived->KeptRoad(), nullptr);
    EXPECT_EQ(derived->OwnShop(), shop);
}

}  // namespace
