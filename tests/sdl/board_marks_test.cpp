// A fight frame drawn by the software renderer with a locked tie, frozen horses, a silenced
// horse, a buffed one and a rushing one: no two number badges overlap, the digits are large
// enough for a phone, and every mark is in the frame's draw list where it belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/Skill.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/ui/Graphic.h"
#include "frontend/BoardMarks.h"
#include "services/ServiceLocator.h"

namespace {

// Lane 1: 暴风雨 against 影子凤凰, equal damage: they lock in a tie before 3 s. 暴风雨 freezes
// B's horses on lanes 2, 3 and 5 for 3 s; 刽子手 silences A's horse on lane 3, which 教官 on
// lane 2 buffs; 影子凤凰 speeds up B's horse on lane 2.
constexpr const char* kFight = R"(seed 3
mode two-players
buy A 暴风雨 1
buy B 影子凤凰 1
buy A 教官 2
buy B 初级骑士 2
buy A 中级骑士 3
buy B 刽子手 3
buy A 灯笼圆盾 5
buy B 飓风 5
start
wait 2.5
)";

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const engine::render::Quad& q) {
    Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const auto& c : q.corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

std::string PictureOf(const engine::render::Quad& q) {
    return q.texture ? q.texture->name : std::string();
}

TEST(BoardMarksFrame, TieFrozenAndSilencedHorsesKeepTheirNumbersApartAndShowTheirMarks) {
    fivelanes::RunnerOptions o;
    o.scriptText = kFight;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    bool checked = false;
    o.atEnd = [&checked](engine::World& world) {
        auto* manager = Services::ServiceLocator::Get<RoadManager>();
        ASSERT_NE(manager, nullptr);
        Road* lane1 = manager->GetRoad(1);
        for (int i = 0; i < 60 && !lane1->stalemated; ++i) world.Step(1.0 / 60);
        ASSERT_TRUE(lane1->stalemated) << "lane 1 should lock in a tie";
        Horse* frozen = manager->GetRoad(2)->GetHorse(Team::B);
        Horse* silenced = manager->GetRoad(3)->GetHorse(Team::A);
        ASSERT_TRUE(frozen->HasStatus(EStatus::Freeze)) << "the freeze should still last";
        ASSERT_TRUE(silenced->skill->silented);

        engine::sdl::OffscreenRenderer offscreen;
        offscreen.Render(world);
        const auto& quads = offscreen.scene().list().quads;

        // Every number badge on the screen (the shop's cards, which use the same pictures, are
        // below it while the shop is closed).
        std::vector<Box> badges;
        for (const auto& q : quads) {
            const std::string name = PictureOf(q);
            const Box b = BoxOf(q);
            const bool onScreen = b.x1 > 0 && b.x0 < 1920 && b.y1 > 0 && b.y0 < 1080;
            if ((name == "Damage" || name == "Speed") && onScreen) badges.push_back(b);
        }
        EXPECT_EQ(badges.size(), 16u) << "two badges on each of eight horses";
        for (std::size_t i = 0; i < badges.size(); ++i)
            for (std::size_t j = i + 1; j < badges.size(); ++j)
                EXPECT_FALSE(badges[i].Overlaps(badges[j]))
                    << "badges " << i << " and " << j << " overlap at (" << badges[i].x0 << ", "
                    << badges[i].y0 << ")";
        int digits = 0;
        for (const auto& q : quads) {
            if (!q.text) continue;
            for (Horse* h : {lane1->GetHorse(Team::A), lane1->GetHorse(Team::B), frozen, silenced})
                if (q.text == h->damageText.get() || q.text == h->speedText.get()) {
                    ++digits;
                    // Screen pixels per label unit times the font size.
                    const float scale = std::abs(q.text->transform()->lossyScale().x) * 100;
                    EXPECT_GE(q.text->fontSize * scale, 32) << q.text->text();
                }
        }
        EXPECT_EQ(digits, 8);

        // Each mark is drawn, on the horse it belongs to.
        auto count = [&](const char* picture) {
            return std::count_if(quads.begin(), quads.end(),
                                 [&](const auto& q) { return PictureOf(q) == picture; });
        };
        EXPECT_EQ(count("MarkLock"), 1);
        EXPECT_EQ(count("MarkFrozen"), 3) << "B's horses on lanes 2, 3 and 5";
        EXPECT_GE(count("MarkSilenced"), 1);
        EXPECT_GE(count("MarkBuffed"), 1) << "教官 gives the next lane's ally +1";
        EXPECT_GE(count("MarkRushing"), 1) << "影子凤凰 speeds up the ally on lane 2";
        for (const auto& q : quads) {
            const std::string name = PictureOf(q);
            const Box b = BoxOf(q);
            const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            auto sx = [](const Horse* h) { return h->transform()->position().x * 100 + 960; };
            auto sy = [](const Horse* h) { return 540 - h->transform()->position().y * 100; };
            if (name == "MarkLock") {
                // Between the two noses, in lane 1's band.
                const float a = sx(lane1->GetHorse(Team::A)), bx = sx(lane1->GetHorse(Team::B));
                EXPECT_NEAR(cx, (a + bx) / 2, 2);
                EXPECT_NEAR(cy, sy(lane1->GetHorse(Team::A)), 2);
                for (const Box& badge : badges)
                    EXPECT_FALSE(badge.Overlaps(b)) << "lock on a badge";
            }
            if (name == "MarkSilenced") {
                EXPECT_NEAR(cy, sy(silenced), 68) << "on the silenced horse's lane";
                EXPECT_NEAR(cx, sx(silenced), 112);
            }
        }
        checked = true;
    };
    std::ostringstream out;
    fivelanes::RunScript(o, out);
    EXPECT_TRUE(checked) << out.str();
}

}  // namespace
