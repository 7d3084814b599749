// What the SDL renderer draws, read back from the picture: sprites where the camera puts them
// (mirrored, turned), the drawing order, button looks, Chinese labels inside their rectangles,
// and nothing at all for what is faded, hidden or disabled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL_image.h>

#include <functional>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/Camera.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

namespace {

using engine::GameObject;
using engine::Rgba;
using engine::Vec3;
using engine::sdl::Picture;
using sdltest::ColorAt;
using sdltest::CountDiff;
using sdltest::Near;
using sdltest::Rgb;
using sdltest::ScreenOf;

// Colours read back from a picture have channels from 0 to 255, while the Rgba colours given to
// components run from 0 to 1: a sprite coloured {1, 0, 0, 1} is compared with kRed.
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// The tests work by difference: draw the world, change something, draw again and count the pixels
// that differ. An earlier picture is only a fair baseline while the rest of the world stays as it
// was.
class ScenePicture : public ::testing::Test {
  protected:
    void SetUp() override { sdltest::MakeCamera(); }
    // Renders the world as it stands and steps no frame. Fields set directly on components show at
    // once, but pointer events and deferred destruction need runner.Frame() first.
    Picture Draw() { return offscreen.Render(runner.world()); }
    // Frees the objects at once (destruction is deferred to the end of a frame).
    void Remove(std::vector<GameObject*> objs) {
        for (auto* o : objs) GameObject::Destroy(o);
        runner.Frame();
    }
    // The render mode is left at its default, which puts the canvas over the screen; a canvas
    // among the sprites has to ask for WorldSpace.
    GameObject* Overlay(int sortingOrder = 0) {
        auto* obj = GameObject::Create("Canvas");
        obj->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return obj;
    }
    // A UI element under `parent`, centred at `pos` of the parent's rectangle.
    GameObject* Element(GameObject* parent, engine::Vec2 pos, engine::Vec2 size) {
        // Positions count from the parent's centre with y upwards, in the canvas's own units.
        // Under an overlay these are pixels, so {0, -300} is centred on row 540 + 300 = 840; under
        // a world-space canvas they are world units.
        auto* obj = GameObject::Create("Element", parent->transform());
        obj->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, pos, size);
        return obj;
    }
    // The image is given no texture, so its rectangle is filled with the plain colour and one
    // pixel is enough to recognise it.
    engine::Image* Plain(GameObject* obj, Rgba color) {
        auto* img = obj->AddComponent<engine::Image>();
        img->color = color;
        return img;
    }

    // Declared before the renderer, so the world is built first and outlives it: members are
    // destroyed in reverse order.
    test_support::Runner runner{sdltest::GameAssets()};
    engine::sdl::OffscreenRenderer offscreen;
};

TEST_F(ScenePicture, SpriteLandsAtItsWorldPointMirroredAndTurnedAsTold) {
    const Picture empty = Draw();
    // 64x32 pixels at 32 a unit: 2x1 units, 200x100 on screen, red left half, blue right.
    auto* sr = sdltest::MakeSprite("Halves", sdltest::HalvesTexture(), 32, {3, 2, 0});
    // The camera shows 100 pixels a unit with the origin at (960, 540) and y upwards, so (3, 2)
    // lands on x 960 + 300 and row 540 - 200.
    const auto c = ScreenOf({3, 2, 0});
    ASSERT_EQ(c.x, 1260);
    ASSERT_EQ(c.y, 340);

    const Picture plain = Draw();
    // Everything that changed lies inside the sprite's 200x100 rectangle.
    int inside = CountDiff(empty, plain, c.x - 100, c.y - 50, c.x + 100, c.y + 50);
    // 19000 of the 20000 pixels must change, which leaves some room at the edges.
    EXPECT_GT(inside, 200 * 100 * 95 / 100);
    // The count over the whole screen equals the count inside the rectangle, so no changed pixel
    // lies outside it. Later tests use the same check.
    EXPECT_EQ(CountDiff(empty, plain, 0, 0, sdltest::kW, sdltest::kH), inside);

    // Upright cases are checked left and right, turned ones above and below. A quarter turn
    // counter-clockwise takes the left end to the bottom, so red ends up below; mirroring comes
    // before the turn, so with both it is blue that ends up below.
    struct Case {
        const char* name;
        bool flip;
        float rotation;
        Rgb left, right, above, below;  // 50 pixels off the centre each way
    } cases[] = {
        {"plain", false, 0, kRed, kBlue, kRed, kBlue},
        {"mirrored", true, 0, kBlue, kRed, kBlue, kRed},
        {"turned a quarter counter-clockwise", false, 90, {}, {}, kBlue, kRed},
        {"mirrored and turned", true, 90, {}, {}, kRed, kBlue},
    };
    const Rgb bg = ColorAt(empty, 10, 10);
    for (const auto& k : cases) {
        // The same sprite serves all the cases, so both flip and rotation are set each time and
        // nothing carries over from the case before.
        sr->flipX = k.flip;
        sr->transform()->SetLocalRotation(k.rotation);
        Picture p = Draw();
        if (k.rotation == 0) {
            EXPECT_TRUE(Near(ColorAt(p, c.x - 50, c.y), k.left)) << k.name;
            EXPECT_TRUE(Near(ColorAt(p, c.x + 50, c.y), k.right)) << k.name;
            // 80 pixels above the centre is outside the upright sprite, which reaches 50, but
            // inside a turned one, which reaches 100. Background here proves that it was not
            // turned.
            EXPECT_TRUE(Near(ColorAt(p, c.x, c.y - 80), bg)) << k.name;
        } else {
            EXPECT_TRUE(Near(ColorAt(p, c.x, c.y - 50), k.above)) << k.name;
            EXPECT_TRUE(Near(ColorAt(p, c.x, c.y + 50), k.below)) << k.name;
            EXPECT_TRUE(Near(ColorAt(p, c.x - 80, c.y), bg)) << k.name;
        }
    }
}

TEST_F(ScenePicture, FadedHiddenOrDisabledThingsDrawNothing) {
    const Picture empty = Draw();
    struct Case {
        const char* name;
        // The builder hands back the objects to remove and stores the hiding step in its argument,
        // so the test can draw between the two.
        std::function<std::vector<GameObject*>(std::function<void()>&)> build;
    };
    // Each case builds something visible and returns how to hide it.
    const Case cases[] = {
        {"sprite with alpha 0",
         [&](std::function<void()>& hide) {
             auto* sr = sdltest::MakeSprite("S", sdltest::WhiteTexture(), 8, {0, 0, 0});
             // The pointer is captured by value because the builder's locals are gone by the time
             // hide runs.
             hide = [sr] { sr->color.a = 0; };
             return std::vector<GameObject*>{sr->gameObject()};
         }},
        {"sprite on an inactive object",
         [&](std::function<void()>& hide) {
             auto* sr = sdltest::MakeSprite("S", sdltest::WhiteTexture(), 8, {0, 0, 0});
             hide = [sr] { sr->gameObject()->SetActive(false); };
             return std::vector<GameObject*>{sr->gameObject()};
         }},
        {"sprite under an inactive parent",
         [&](std::function<void()>& hide) {
             auto* parent = GameObject::Create("Parent");
             auto* sr = sdltest::MakeSprite("S", sdltest::WhiteTexture(), 8, {0, 0, 0});
             sr->transform()->SetParent(parent->transform());
             // Only the parent is switched off; the sprite's own active flag and renderer are left
             // alone, so the hiding has to come down the hierarchy.
             hide = [parent] { parent->SetActive(false); };
             return std::vector<GameObject*>{parent};
         }},
        {"disabled sprite renderer",
         [&](std::function<void()>& hide) {
             auto* sr = sdltest::MakeSprite("S", sdltest::WhiteTexture(), 8, {0, 0, 0});
             hide = [sr] { sr->SetEnabled(false); };
             return std::vector<GameObject*>{sr->gameObject()};
         }},
        {"label with alpha 0",
         [&](std::function<void()>& hide) {
             auto* canvas = Overlay();
             auto* text = Element(canvas, {0, 0}, {400, 100})->AddComponent<engine::Text>();
             text->SetText("五条赛道");
             hide = [text] { text->color.a = 0; };
             return std::vector<GameObject*>{canvas};
         }},
        {"image in a disabled canvas",
         [&](std::function<void()>& hide) {
             auto* canvas = Overlay();
             Plain(Element(canvas, {0, 0}, {100, 100}), {1, 1, 1, 1});
             // The canvas component is disabled while its object stays active, unlike the inactive
             // objects above.
             hide = [canvas] { canvas->GetComponent<engine::Canvas>()->SetEnabled(false); };
             return std::vector<GameObject*>{canvas};
         }},
        {"image outside any canvas",
         [&](std::function<void()>& hide) {
             auto* canvas = Overlay();
             auto* obj = Element(canvas, {0, 0}, {100, 100});
             Plain(obj, {1, 1, 1, 1});
             hide = [obj] { obj->transform()->SetParent(nullptr); };
             // Once detached, the element is no longer under the canvas, so it is listed for
             // removal on its own.
             return std::vector<GameObject*>{canvas, obj};
         }},
    };
    for (const auto& k : cases) {
        std::function<void()> hide;
        auto objs = k.build(hide);
        // The thing must be seen before it is hidden; otherwise a case that never drew anything
        // would pass the next check.
        EXPECT_GT(CountDiff(empty, Draw(), 0, 0, sdltest::kW, sdltest::kH), 0)
            << k.name << " (visible)";
        hide();
        // The last argument is a tolerance of 0: even the faintest trace left behind counts as a
        // difference.
        EXPECT_EQ(CountDiff(empty, Draw(), 0, 0, sdltest::kW, sdltest::kH, 0), 0) << k.name;
        // The next case is compared with the same empty picture, so this one's objects must be
        // gone before it starts.
        Remove(objs);
    }
}

TEST_F(ScenePicture, ChineseLabelPutsItsInkInsideItsRectangle) {
    const Picture empty = Draw();
    auto* canvas = Overlay();
    // 600x200 centred 300 pixels below the screen's centre: x 660..1260, rows 740..940.
    auto* text = Element(canvas, {0, -300}, {600, 200})->AddComponent<engine::Text>();
    // Twelve characters about 60 pixels wide need some 720 pixels, more than the 600 there are.
    text->fontSize = 60;
    text->SetText("五条赛道五条赛道五条赛道");  // wider than the rectangle: wraps

    Picture first = Draw();
    int inside = CountDiff(empty, first, 660, 740, 1260, 940);
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(CountDiff(empty, first, 0, 0, sdltest::kW, sdltest::kH), inside);

    // Real glyphs, not the same box for every character.
    text->SetText("金币回合金币回合金币回合");
    EXPECT_GT(CountDiff(first, Draw(), 660, 740, 1260, 940), 1000);

    // Rich text: a coloured run is drawn in its colour.
    text->SetText("<color=#ff0000>红</color>");
    Picture red = Draw();
    int redInk = 0;
    for (int y = 740; y < 940; ++y)
        for (int x = 660; x < 1260; ++x)
            if (Near(ColorAt(red, x, y), kRed, 30)) ++redInk;
    EXPECT_GT(redInk, 200);
}

TEST_F(ScenePicture, WorldSpaceLabelIsSizedAndPlacedByTheCamera) {
    const Picture empty = Draw();
    // A canvas on the board in world units: a 4x1 label at (-4, -3), text 0.6 units high.
    runner.world().BeginBuild();
    auto* obj = GameObject::Create("WorldCanvas");
    obj->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    // At 100 pixels a unit, 19.2 by 10.8 units is the full 1920x1080 view, so the canvas's centre
    // is the screen's and (-4, -3) falls on x 560, row 840.
    obj->AddComponent<engine::RectTransform>()->SetSizeDelta({19.2f, 10.8f});
    auto* text = Element(obj, {-4, -3}, {4, 1})->AddComponent<engine::Text>();
    text->fontSize = 0.6f;
    text->SetText("五条赛道");
    runner.world().EndBuild();
    // On screen: x 360..760, rows 790..890.
    Picture p = Draw();
    int inside = CountDiff(empty, p, 360, 790, 760, 890);
    EXPECT_GT(inside, 1500);  // about 60-pixel glyphs, not a speck
    EXPECT_EQ(CountDiff(empty, p, 0, 0, sdltest::kW, sdltest::kH), inside);
}

TEST_F(ScenePicture, SliderFillsItsValueFromTheLeft) {
    auto* canvas = Overlay();
    auto* slider =
        Element(canvas, {0, 0}, {400, 40})->AddComponent<engine::Slider>();  // x 760..1160
    slider->color = {0, 0, 1, 1};
    slider->fillColor = {0, 1, 0, 1};
    slider->SetValue(0.25f);
    Picture p = Draw();
    // A quarter of 400 pixels fills x 760 to 860. 800 is inside the fill, 880 is just past it, and
    // 1150 is near the right end.
    EXPECT_TRUE(Near(ColorAt(p, 800, 540), kGreen));
    EXPECT_TRUE(Near(ColorAt(p, 880, 540), kBlue));  // past a quarter
    EXPECT_TRUE(Near(ColorAt(p, 1150, 540), kBlue));
}

TEST_F(ScenePicture, LabelsAreRasterisedOnlyWhenTheyChange) {
    auto* canvas = Overlay();
    auto* text = Element(canvas, {0, 0}, {400, 100})->AddComponent<engine::Text>();
    text->SetText("回合 1/5");
    auto& scene = offscreen.scene();
    // The first draw rasterises the label and the next two must reuse it, so the count stays at 1.
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(scene.labelsRasterised(), 1u);
    text->color.a = 0.5f;                                  // fading is applied when drawing
    canvas->transform()->SetLocalPosition({900, 500, 0});  // so is moving
    Draw();
    EXPECT_EQ(scene.labelsRasterised(), 1u);
    text->SetText("回合 2/5");
    Draw();
    EXPECT_EQ(scene.labelsRasterised(), 2u);
    text->fontSize = 48;
    Draw();
    // The second draw shows that the new size is rasterised once and then kept, like the text.
    Draw();
    EXPECT_EQ(scene.labelsRasterised(), 3u);
}

TEST_F(ScenePicture, AnUnchangedFrameIsNotDrawnAgainButEveryChangeIs) {
    auto* sr = sdltest::MakeSprite("S", sdltest::WhiteTexture(), 8, {0, 0, 0});
    auto* canvas = Overlay();
    auto* text = Element(canvas, {0, 300}, {400, 100})->AddComponent<engine::Text>();
    text->SetText("回合 1/5");
    auto& scene = offscreen.scene();
    // Nothing has been drawn by this scene yet, so the first call has to draw; the second finds
    // the same world and must not.
    ASSERT_TRUE(scene.DrawIfChanged(runner.world()));
    EXPECT_FALSE(scene.DrawIfChanged(runner.world()));
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a sprite moves",
         [&] {
             sr->transform()->SetPosition({0.5f, 0, 0});
         }},
        {"a sprite fades", [&] { sr->color.a = 0.5f; }},
        {"a sprite turns", [&] { sr->transform()->SetLocalRotation(10); }},
        {"a sprite is mirrored", [&] { sr->flipX = true; }},
        {"a label's text changes", [&] { text->SetText("回合 2/5"); }},
        {"a label's colour changes",
         [&] {
             text->color = {1, 0, 0, 1};
         }},
        {"an object is hidden", [&] { canvas->SetActive(false); }},
        {"the camera's background changes",
         [&] {
             // Camera::main() gives a pointer to const, so the cast is needed to change the
             // background.
             const_cast<engine::Camera*>(engine::Camera::main())->background = {1, 1, 1, 1};
         }},
    };
    // The changes pile up on one world, so their order matters: the label's changes come before
    // its canvas is hidden, since afterwards they would not alter the picture.
    for (const auto& c : cases) {
        c.change();
        EXPECT_TRUE(scene.DrawIfChanged(runner.world())) << c.name;
        // Having drawn the change, the scene must remember the new state, or it would go on
        // redrawing an unchanged frame.
        EXPECT_FALSE(scene.DrawIfChanged(runner.world())) << c.name << " (again)";
    }
}

TEST_F(ScenePicture, DrawingOrderIsSortingOrderThenHierarchyWithOverlaysOnTop) {
    auto white = sdltest::WhiteTexture();
    auto sprite = [&](Rgba color, int order) {
        auto* sr = sdltest::MakeSprite("S", white, 8, {0, 0, 0});  // 1x1 unit at the centre
        sr->color = color;
        sr->sortingOrder = order;
        return sr->gameObject();
    };
    auto worldCanvas = [&](Rgba color, int order) {
        runner.world().BeginBuild();
        auto* obj = GameObject::Create("WorldCanvas");
        auto* canvas = obj->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
        canvas->sortingOrder = order;
        // The 1x1 image in the middle of this canvas covers the same 100x100 pixels as a sprite,
        // so whichever is drawn last owns the centre pixel.
        obj->AddComponent<engine::RectTransform>()->SetSizeDelta({2, 2});
        Plain(Element(obj, {0, 0}, {1, 1}), color);
        runner.world().EndBuild();
        return obj;
    };
    struct Case {
        const char* name;
        std::function<std::vector<GameObject*>()> build;
        Rgb top;
    } cases[] = {
        {"a higher sorting order is on top though made first",
         [&] {
             // Elements of a braced list are evaluated from left to right, so the order written
             // here is the order in which the objects are made.
             return std::vector{sprite({1, 0, 0, 1}, 1), sprite({0, 1, 0, 1}, 0)};
         },
         kRed},
        {"with equal orders the later object is on top",
         [&] {
             return std::vector{sprite({1, 0, 0, 1}, 0), sprite({0, 1, 0, 1}, 0)};
         },
         kGreen},
        {"an overlay canvas is above any sprite",
         [&] {
             auto* s = sprite({1, 0, 0, 1}, 100);
             // An order of -5 against the sprite's 100 shows that sorting orders are not compared
             // between overlays and sprites.
             auto* canvas = Overlay(-5);
             Plain(Element(canvas, {0, 0}, {50, 50}), {0, 0, 1, 1});
             return std::vector{canvas, s};
         },
         kBlue},
        {"a world-space canvas sorts with the sprites (above)",
         [&] {
             return std::vector{worldCanvas({0, 0, 1, 1}, 5), sprite({1, 0, 0, 1}, 1)};
         },
         kBlue},
        {"a world-space canvas sorts with the sprites (below)",
         [&] {
             // The canvas is made last but has the lower order, so neither being later nor being a
             // canvas lifts it above the sprite.
             return std::vector{sprite({1, 0, 0, 1}, 1), worldCanvas({0, 0, 1, 1}, 0)};
         },
         kRed},
    };
    for (const auto& k : cases) {
        auto objs = k.build();
        Picture p = Draw();
        EXPECT_TRUE(Near(ColorAt(p, 960, 540), k.top)) << k.name;
        Remove(objs);
    }
}

TEST_F(ScenePicture, ButtonsLookPressedAndDisabled) {
    auto* canvas = Overlay();
    auto* obj = Element(canvas, {0, 0}, {200, 100});  // rows 490..590
    Plain(obj, {1, 1, 1, 1});
    auto* button = obj->AddComponent<engine::Button>();
    // Row 595 is five rows below the button's lower edge, so this is plain background.
    const Rgb bg = ColorAt(Draw(), 960, 595);

    Picture normal = Draw();
    EXPECT_TRUE(Near(ColorAt(normal, 960, 540), {255, 255, 255}, 4));

    runner.PointerDown({960, 540});
    // Draw steps no frame, so one is run here for the button to take in the pointer event before
    // its look is read.
    runner.Frame();
    ASSERT_TRUE(button->pressed());
    Picture pressed = Draw();
    Rgb shade = ColorAt(pressed, 960, 540);
    // The pressed shade is darker than the white image, yet still lighter than the disabled look
    // checked last.
    EXPECT_LT(shade.r, 235);
    EXPECT_GT(shade.r, 150);
    // Pressed buttons sink a little: the row below the button is now covered.
    EXPECT_TRUE(Near(ColorAt(pressed, 960, 592), shade, 4));
    EXPECT_TRUE(Near(ColorAt(normal, 960, 592), bg, 4));

    // Released first, so that the disabled look is not mixed with the pressed one.
    runner.PointerUp({960, 540});
    runner.Frame();
    button->interactable = false;
    Rgb grey = ColorAt(Draw(), 960, 540);
    EXPECT_LT(grey.r, shade.r);
}

TEST_F(ScenePicture, BoardAndHorsesFromTheGamesPictures) {
    auto& res = runner.world().resources();
    auto* board = sdltest::MakeSprite("Board", res.LoadTexture("Board"), 100, {0, 0, 0});
    // Keeps the board behind the horse, whose sorting order is left as made.
    board->sortingOrder = -10;
    const Picture boardOnly = Draw();

    // The board is a picture, not a blank: many colours over the whole screen.
    std::vector<bool> seen(1 << 15);
    int colours = 0;
    for (int y = 0; y < sdltest::kH; y += 4)
        for (int x = 0; x < sdltest::kW; x += 4) {
            // Keeps the top five bits of each channel, so close shades count as one colour and the
            // key fits the 32768 flags. 0xFF8040 gives 31, 16 and 8, hence key 31744 + 512 + 8 =
            // 32264.
            std::uint32_t v = boardOnly.At(x, y);
            std::size_t key =
                ((v >> 19) & 0x1F) << 10 | ((v >> 11) & 0x1F) << 5 | ((v >> 3) & 0x1F);
            if (!seen[key]) ++colours, seen[key] = true;
        }
    EXPECT_GT(colours, 30);

    // A horse at lane 1's left start (256 pixels at 200 a unit: 128 on screen).
    const Vec3 start{-8.36f, 2.72f, 0};
    auto* horse = sdltest::MakeSprite("Horse", res.LoadTexture("初级骑士"), 200, start);
    // This is x 960 - 836 = 124 and row 540 - 272 = 268. The 128-pixel square starts at x 60, so
    // all of the horse is on the screen.
    const auto c = ScreenOf(start);
    EXPECT_EQ(c.y, 268);
    Picture withHorse = Draw();
    int inside = CountDiff(boardOnly, withHorse, c.x - 64, c.y - 64, c.x + 64, c.y + 64);
    // Only a fifth of the square, 3276 pixels, has to change, as the picture need not fill it.
    EXPECT_GT(inside, 128 * 128 / 5);
    EXPECT_EQ(CountDiff(boardOnly, withHorse, 0, 0, sdltest::kW, sdltest::kH), inside);

    // Team B's horse is the same picture mirrored about its centre.
    horse->flipX = true;
    Picture mirrored = Draw();
    int same = 0, mirroredMatch = 0, total = 0;
    for (int y = c.y - 64; y < c.y + 64; ++y)
        for (int dx = 0; dx < 128; ++dx) {
            // The square runs from c.x - 64 to c.x + 63, so a column and its mirror add up to 2 *
            // c.x - 1: with c.x = 124, column 60 pairs with 187.
            int x = c.x - 64 + dx, mx = c.x + 63 - dx;
            if (Near(ColorAt(withHorse, x, y), ColorAt(boardOnly, x, y), 8))
                continue;  // board only
            ++total;
            // The tolerance is wide because half-transparent edge pixels blend with a different
            // piece of the board once mirrored.
            if (Near(ColorAt(mirrored, mx, y), ColorAt(withHorse, x, y), 40)) ++mirroredMatch;
            if (Near(ColorAt(mirrored, x, y), ColorAt(withHorse, x, y), 40)) ++same;
        }
    // Enough pixels of the horse must be found for the two shares below to mean anything.
    ASSERT_GT(total, 1000);
    EXPECT_GT(mirroredMatch, total * 9 / 10);
    EXPECT_LT(same, total * 8 / 10);  // the horse is not symmetric, so mirroring shows
}

TEST_F(ScenePicture, ScreenshotIsAPngOfTheLogicalScreen) {
    sdltest::MakeSprite("S", sdltest::HalvesTexture(), 32, {0, 0, 0});
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    auto file = std::filesystem::temp_directory_path() /
                ("fivelanes_sdl_shot_" + std::to_string(::getpid()) + ".png");
    // Clears a file left by an earlier run, so that the picture loaded below can only come from
    // this save.
    std::filesystem::remove(file);
    ASSERT_TRUE(engine::sdl::SaveScreenshot(runner.world(), file));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, sdltest::kW);
    EXPECT_EQ(s->h, sdltest::kH);
    SDL_FreeSurface(s);

    // The error is announced before the save that causes it; the failure must come back as false
    // and also name the path in the log.
    runner.ExpectError("cannot save the screenshot /nonexistent/dir/shot.png");
    EXPECT_FALSE(engine::sdl::SaveScreenshot(runner.world(), "/nonexistent/dir/shot.png"));
    // Stops the test here on an empty log, because back() on an empty container is undefined.
    ASSERT_FALSE(runner.log().entries.empty());
    EXPECT_NE(runner.log().entries.back().text.find("/nonexistent/dir/shot.png"),
              std::string::npos);
}

}  // namespace
