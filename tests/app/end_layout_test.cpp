// The end scene as a player sees it after a win, a loss and a draw: the celebration only for a
// win, a verdict in the outcome's colour, one row of full-size buttons centred on the screen
// whichever of them show, and no box lying over another.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frontend/ButtonRow.h"
#include "frontend/EndChoices.h"
#include "frontend/Widgets.h"

namespace {

// 44 points on a phone 390 points tall, in the 1080 rows of the logical screen.
constexpr float kMinTouch = 44.0f * 1080 / 390;

// Buys for side A only, one for each number from 1 to 5, then plays the match through. It names no
// seed or mode, so a case must put those lines in front of it.
const char* kAllA =
    "buy A cheapest 1\nbuy A cheapest 2\nbuy A cheapest 3\nbuy A cheapest 4\n"
    "buy A cheapest 5\nstart\nend\nwait 1\n";

// One match to play and what its end scene must show. The script is a std::string because some
// cases join a seed and mode prefix to kAllA.
struct Case {
    const char* name;
    std::string script;
    const char* picture;
    bool gold;
    std::vector<std::string> row;  // the buttons shown, left to right
};

// The screen rectangle of an overlay element or of a world-space one (seen through the camera).
engine::Rect OnScreen(engine::GameObject* obj, bool world) {
    // Corners 0 and 2 are diagonal opposites, lower left and upper right, so these two alone give
    // the position and size.
    engine::Vec3 c[4];
    obj->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    if (world)
        for (auto& p : c) p = engine::Camera::main()->WorldToScreenPoint(p);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The counterpart of OnScreen for an object drawn by a SpriteRenderer, which has no RectTransform
// to ask for corners. Projecting two opposite corners of the bounds is enough while the camera is
// not rotated.
engine::Rect SpriteOnScreen(engine::GameObject* obj) {
    engine::Rect b = obj->GetComponent<engine::SpriteRenderer>()->bounds();
    engine::Vec3 lo = engine::Camera::main()->WorldToScreenPoint({b.x, b.y, 0});
    engine::Vec3 hi = engine::Camera::main()->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Strict comparisons let boxes share an edge: one spanning 0 to 10 and another spanning 10 to 20
// do not overlap, since 10 < 10 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(EndLayout, EachOutcomeHasItsLookAndTheButtonRowIsCentredAndFullSize) {
    const std::vector<Case> cases = {
        {"random-mode win",
         std::string("seed 26\nmode random\n") + kAllA,
         "EndBackground",
         true,
         {"ReplayButton", "RematchButton", "EndButton", "NextButton"}},
        {"loss to the computer",
         std::string("seed 4\nmode ai Hard\n") + kAllA,
         "EndBackgroundLoss",
         false,
         {"ReplayButton", "RematchButton", "EndButton"}},
        {"two-player draw",
         "seed 1\nmode two-players\nbuy A 中级骑士 1\nbuy B 中级骑士 1\nbuy A 中级骑士 2\n"
         "buy B 中级骑士 2\nbuy A 中级骑士 3\nbuy B 中级骑士 3\nbuy A 中级骑士 4\n"
         "buy B 中级骑士 4\nbuy A 中级骑士 5\nbuy B 中级骑士 5\nstart\nend\nwait 1\n",
         "EndBackgroundDraw",
         false,
         {"ReplayButton", "RematchButton", "EndButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fivelanes::RunnerOptions o;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        o.scriptText = c.script;
        o.clipboard = true;
        // A failed ASSERT inside the hook leaves only the hook, not the test. This flag is set on
        // the hook's last line, so it stays false if the hook stopped early or never ran.
        bool checked = false;
        o.atEnd = [&](engine::World& world) {
            engine::Scene* scene = world.activeScene();
            engine::GameObject* canvas = scene->FindObject("EndChoices");
            ASSERT_NE(canvas, nullptr);
            auto* choices = canvas->GetComponent<EndChoices>();
            ASSERT_NE(choices, nullptr);
            const engine::Texture* picture =
                choices->background->sprite ? choices->background->sprite->texture.get() : nullptr;
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->name, c.picture);
            const engine::Rgba verdict = choices->verdict->color;
            // Comparing with c.gold tests both directions: a win must have the gold red and blue
            // values, and a loss or draw must differ in at least one of them.
            EXPECT_EQ(verdict.r == widgets::kGold.r && verdict.b == widgets::kGold.b, c.gold);

            // The shown buttons, left to right, in one row centred on the screen.
            std::vector<std::string> shown;
            std::vector<engine::Rect> rects;
            for (const auto& e : canvas->GetComponent<ButtonRow>()->buttons) {
                engine::GameObject* b = e.button.get();
                // Hidden buttons stay in the list, so they are skipped here; names and rectangles
                // are added together and share an index.
                if (!b || !b->activeInHierarchy()) continue;
                shown.push_back(b->name());
                rects.push_back(b->GetComponent<engine::RectTransform>() ? OnScreen(b, false)
                                                                         : SpriteOnScreen(b));
            }
            EXPECT_EQ(shown, c.row);
            // Must stop here on an empty row, because front() and back() below need at least one
            // element.
            ASSERT_FALSE(rects.empty());
            // Takes the midpoint of the row's outer edges rather than the average of button
            // centres, so buttons of unequal width are still judged correctly.
            EXPECT_NEAR((rects.front().x + rects.back().xMax()) / 2, engine::kScreenWidth / 2, 1);
            for (std::size_t i = 0; i < rects.size(); ++i) {
                // The minimum works out at 44 * 1080 / 390, about 121.8 logical rows.
                EXPECT_GE(rects[i].height, kMinTouch) << shown[i];
                EXPECT_NEAR(rects[i].center().y, rects[0].center().y, 1) << shown[i];
                if (i > 0) {
                    // Also proves that the list order used for the names is the real order on
                    // screen, with a gap between neighbours.
                    EXPECT_GT(rects[i].x, rects[i - 1].xMax()) << shown[i];
                }
            }
            engine::GameObject* copy = scene->FindObject("CopyButton");
            ASSERT_NE(copy, nullptr);
            EXPECT_GE(OnScreen(copy, false).height, kMinTouch);

            // The boxes that hold text never lie over one another.
            std::vector<std::pair<std::string, engine::Rect>> boxes = {
                {"code", OnScreen(scene->FindObject("MatchCode"), false)},
                {"verdict", OnScreen(scene->FindObject("Verdict"), false)},
                {"summary", OnScreen(scene->FindObject("Summary"), false)},
                {"plate A", OnScreen(scene->FindObject("TeamA"), true)},
                {"plate B", OnScreen(scene->FindObject("TeamB"), true)},
                {"buttons",
                 {rects.front().x, rects.front().y, rects.back().xMax() - rects.front().x,
                  rects.front().height}},
            };
            // Starting j after i tests each pair once and never a box against itself: 6 boxes give
            // 15 pairs.
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second))
                        << boxes[i].first << " and " << boxes[j].first;
            checked = true;
        };
        std::ostringstream out;
        EXPECT_EQ(fivelanes::RunScript(o, out), fivelanes::kRunOk) << out.str();
        EXPECT_TRUE(checked);
    }
}

// Centres takes widths and a gap and returns each centre relative to the row's middle. For {100,
// 300} with gap 40 the row is 440 wide and starts at -220: the first centre is -220 + 50 = -170,
// the second button starts at -80 and its centre is -80 + 150 = 70. Whole numbers this small are
// exact in float, so plain equality works.
TEST(EndLayout, ARowCentresWhateverWidthsItHolds) {
    EXPECT_TRUE(ButtonRow::Centres({}, 40).empty());
    EXPECT_EQ(ButtonRow::Centres({300}, 40), std::vector<float>{0});
    EXPECT_EQ(ButtonRow::Centres({100, 300}, 40), (std::vector<float>{-170, 70}));
    EXPECT_EQ(ButtonRow::Centres({200, 200, 200}, 50), (std::vector<float>{-250, 0, 250}));
}

}  // namespace
