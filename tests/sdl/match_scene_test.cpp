// The standard match scene on screen, in the shopping phase with horses on several lanes: the
// board is drawn, each horse sits at its lane's start marker, team B's horses are mirrored, a
// face-down horse draws nothing, and Chinese labels put their ink inside their rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "app/BuildList.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/Screenshot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frontend/HandoffCover.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace {

using engine::sdl::Picture;
using sdltest::ColorAt;
using sdltest::CountDiff;
using sdltest::Near;

constexpr int kMatchScene = 1;

// A rectangle of the picture, rows from the top, [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

Box ScreenBox(const engine::Rect& world) {
    auto a = sdltest::ScreenOf({world.x, world.yMax(), 0});
    auto b = sdltest::ScreenOf({world.xMax(), world.y, 0});
    return {a.x, a.y, b.x, b.y};
}

// The smallest box holding every pixel that differs between the pictures inside `within`.
Box Changed(const Picture& a, const Picture& b, Box within) {
    Box out{within.x1, within.y1, within.x0, within.y0};
    for (int y = within.y0; y < within.y1; ++y)
        for (int x = within.x0; x < within.x1; ++x)
            if (!Near(ColorAt(a, x, y), ColorAt(b, x, y), 8)) {
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x + 1);
                out.y1 = std::max(out.y1, y + 1);
            }
    return out;
}

engine::Vec2 ScreenCentre(const engine::GameObject* widget) {
    engine::Vec3 c[4];
    widget->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

bool HasChinese(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xE4 && c <= 0xE9) return true;  // lead bytes of U+4E00..U+9FFF
    return false;
}

class MatchScene : public ::testing::Test {
  protected:
    void SetUp() override {
        runner.world().SetBuildList(fivelanes::BuildList());
        runner.world().LoadSceneNow(kMatchScene);
        runner.Frames(2);
        shop = Services::ServiceLocator::Get<Shop::ShopManager>();
        core = Services::ServiceLocator::Get<GameCore>();
        ASSERT_TRUE(shop && core);
    }
    void Settle() {
        runner.RunUntil([this] { return !shop->ifAnim; }, 600);
        runner.Frames(5);
    }
    // Buys the kind for the side whose turn it is and puts it on the lane, as a player does.
    Horse* Buy(EHorse kind, int lane) {
        HandOver();
        Team team = shop->curTeam;
        Settle();
        if (!shop->ifShow) runner.Click(ScreenCentre(shop->openButton->gameObject()));
        Settle();
        for (auto& card : shop->shopItems)
            if (card && card->type == kind && card->gameObject()->activeInHierarchy()) {
                runner.Click(ScreenCentre(card->gameObject()));
                break;
            }
        Horse* horse = shop->horsePutter->HeldHorse();
        if (!horse) return nullptr;
        Settle();
        runner.Click(MarkerOnScreen(lane, team));
        Settle();
        return horse;
    }
    // The next player taps the hand-off cover away.
    void HandOver() {
        engine::GameObject* canvas = engine::GameObject::Find("HandoffCanvas");
        auto* cover = canvas ? canvas->GetComponent<HandoffCover>() : nullptr;
        if (!cover || !cover->shown()) return;
        runner.Click({960, 540});
        runner.RunUntil([&] { return !cover->shown(); }, 600);
        runner.Frames(2);
    }
    engine::Vec2 MarkerOnScreen(int lane, Team team) {
        Road* road = core->roadManager->GetRoad(lane);
        auto* marker = road->transform()->Find(team == Team::A ? "LeftStart" : "RightStart");
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(marker->position());
        return {s.x, s.y};
    }
    void WaitForAlpha(Horse* h, float alpha) {
        ASSERT_TRUE(runner.RunUntil([&] { return h->IconAlpha() == alpha; }, 600));
    }
    Picture Draw() { return offscreen.Render(runner.world()); }

    engine::headless::HeadlessRunner runner{sdltest::GameAssets()};
    engine::sdl::OffscreenRenderer offscreen;
    engine::Ref<Shop::ShopManager> shop;
    engine::Ref<GameCore> core;
};

TEST_F(MatchScene, HorsesOnTheBoardAsTheShoppingPhaseShowsThem) {
    const Picture board = Draw();
    const Box screen{0, 0, sdltest::kW, sdltest::kH};
    // Not blank: the board differs from its own camera background nearly everywhere.
    Picture blank = board;
    std::fill(blank.pixels.begin(), blank.pixels.end(), board.At(0, 0));
    EXPECT_GT(CountDiff(board, blank, 0, 0, sdltest::kW, sdltest::kH),
              sdltest::kW * sdltest::kH / 2);

    // Two people at one device: team A's horse lies face down until B has moved.
    Horse* a = Buy(EHorse::初级骑士, 1);
    ASSERT_NE(a, nullptr);
    WaitForAlpha(a, 0);
    HandOver();
    // The lane shows a card back; under it nothing of the horse is drawn.
    const Box boxA = ScreenBox(a->iconSr->bounds());
    engine::GameObject* back = a->locateRoad->transform()->Find("LeftStart/CardBack")->gameObject();
    ASSERT_TRUE(back->activeSelf());
    EXPECT_GT(CountDiff(board, Draw(), boxA.x0, boxA.y0, boxA.x1, boxA.y1), 0);
    back->SetActive(false);
    EXPECT_EQ(CountDiff(board, Draw(), boxA.x0, boxA.y0, boxA.x1, boxA.y1), 0);
    back->SetActive(true);

    Horse* b = Buy(EHorse::初级骑士, 3);
    ASSERT_NE(b, nullptr);
    WaitForAlpha(a, 1);
    HandOver();
    // The pointer leaves B's marker, so that no tooltip covers the horse.
    runner.MovePointer({960, 400});
    runner.Frames(10);
    const Picture placed = Draw();

    // Each horse is drawn where its sprite is, against its lane's start marker.
    struct Placed {
        const char* name;
        Horse* horse;
        engine::Vec2 marker;
    } horses[] = {{"A on lane 1", a, MarkerOnScreen(1, Team::A)},
                  {"B on lane 3", b, MarkerOnScreen(3, Team::B)}};
    for (const auto& h : horses) {
        const Box want = ScreenBox(h.horse->iconSr->bounds());
        const Box near{want.x0 - 40, want.y0 - 40, want.x1 + 40, want.y1 + 40};
        const Box got = Changed(board, placed, near);
        EXPECT_GT(CountDiff(board, placed, want.x0, want.y0, want.x1, want.y1),
                  want.width() * want.height() / 5)
            << h.name;
        // What changed around it is the horse (with its number badges) and nothing wider.
        EXPECT_NEAR(got.y0, want.y0, 16) << h.name;  // the pictures keep a small margin
        EXPECT_LE(got.x0, want.x0 + 8) << h.name;
        EXPECT_GE(got.x1, want.x1 - 8) << h.name;
        EXPECT_LE(got.width(), want.width() + 80) << h.name;
        // The lane's start marker is under the horse.
        int mx = static_cast<int>(h.marker.x), my = sdltest::kH - static_cast<int>(h.marker.y);
        EXPECT_TRUE(mx >= want.x0 - 2 && mx <= want.x1 + 2 && my >= want.y0 && my <= want.y1)
            << h.name;
    }

    // B's horse is A's picture mirrored (the number badges along the bottom are not).
    const Box boxB = ScreenBox(b->iconSr->bounds());
    ASSERT_EQ(boxB.width(), boxA.width());
    int horsePixels = 0, mirrored = 0, unmirrored = 0;
    for (int dy = 0; dy < boxA.height() * 3 / 4; ++dy)
        for (int dx = 0; dx < boxA.width(); ++dx) {
            int ax = boxA.x0 + dx, ay = boxA.y0 + dy, by = boxB.y0 + dy;
            if (Near(ColorAt(placed, ax, ay), ColorAt(board, ax, ay), 8)) continue;
            ++horsePixels;
            if (Near(ColorAt(placed, boxB.x1 - 1 - dx, by), ColorAt(placed, ax, ay), 40))
                ++mirrored;
            if (Near(ColorAt(placed, boxB.x0 + dx, by), ColorAt(placed, ax, ay), 40)) ++unmirrored;
        }
    ASSERT_GT(horsePixels, 1000);
    EXPECT_GT(mirrored, horsePixels * 85 / 100);
    EXPECT_LT(unmirrored, mirrored * 8 / 10);

    // Every Chinese label on screen (with the shop open) inks inside its own rectangle.
    runner.Click(ScreenCentre(shop->openButton->gameObject()));
    Settle();
    int checked = 0;
    for (auto& obj : runner.world().activeScene()->objects()) {
        auto* text = obj->GetComponent<engine::Text>();
        if (!text || !text->isActiveAndEnabled() || text->color.a <= 0 || !HasChinese(text->text()))
            continue;
        engine::Vec3 c[4];
        text->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        const Box rect{static_cast<int>(c[0].x), sdltest::kH - static_cast<int>(c[2].y),
                       static_cast<int>(c[2].x) + 1, sdltest::kH - static_cast<int>(c[0].y) + 1};
        const Picture with = Draw();
        const float alpha = text->color.a;
        text->color.a = 0;
        const Picture without = Draw();
        text->color.a = alpha;
        int inside = CountDiff(with, without, rect.x0, rect.y0, rect.x1, rect.y1);
        EXPECT_GT(inside, 50) << text->text();
        EXPECT_EQ(CountDiff(with, without, screen.x0, screen.y0, screen.x1, screen.y1), inside)
            << text->text();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
