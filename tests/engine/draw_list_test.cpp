// The frame as a draw list, without any backend: what is drawn, in which order, where on the
// screen, and with which picture, label, tint and mirroring.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

namespace engine {
namespace {

using render::Quad;

// Fills in just the name and the size: the tests identify a picture by its name, and no pixels are
// needed because nothing is rendered.
std::shared_ptr<const Texture> MakeTexture(const std::string& name, int w, int h) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    return t;
}

class DrawListTest : public ::testing::Test {
  protected:
    // The runner is a member of the fixture, so its world already exists when this creates the
    // camera. The blue of 0.3 is what the ordering test reads back from the list.
    void SetUp() override {
        auto* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->background = {0.1f, 0.2f, 0.3f, 1};
    }
    // Hands back a reference, so a test that compares several builds has to copy the quads before
    // it builds again, as the button test does.
    const render::DrawList& Build() { return builder.Build(runner.world(), sizes); }
    SpriteRenderer* Sprite(const std::string& name, int order, Vec3 pos) {
        auto* obj = GameObject::Create(name);
        obj->transform()->SetPosition(pos);
        auto* sr = obj->AddComponent<SpriteRenderer>();
        // 64x32 pixels at 32 a unit: 2x1 units.
        sr->sprite =
            engine::Sprite::Create(MakeTexture(name, 64, 32), {0, 0, 64, 32}, {0.5f, 0.5f}, 32);
        sr->sortingOrder = order;
        return sr;
    }
    // Inside the fixture this name hides the component class, which is why the class is written
    // engine::Canvas here; Sprite does the same to engine::Sprite. With overlay left true the
    // component keeps its default mode.
    GameObject* Canvas(int order, bool overlay = true) {
        auto* obj = GameObject::Create("Canvas");
        auto* c = obj->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        if (!overlay) c->renderMode = engine::Canvas::RenderMode::WorldSpace;
        return obj;
    }
    GameObject* Element(GameObject* parent, Vec2 pos, Vec2 size) {
        auto* obj = GameObject::Create("Element", parent->transform());
        obj->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, pos, size);
        return obj;
    }
    // Names what each quad shows: the picture's name, the label's text, or "plain".
    static std::vector<std::string> Shown(const render::DrawList& list) {
        std::vector<std::string> out;
        // The texture is looked at before the text, so a quad that had both would go by its
        // picture's name.
        for (const Quad& q : list.quads)
            out.push_back(q.texture ? q.texture->name : q.text ? q.text->text() : "plain");
        return out;
    }

    // The game's manifest, for a button picture with pressed and disabled variants.
    test_support::Runner runner{[] {
        WorldConfig config;
        config.assetsRoot = FIVELANES_ASSETS_DIR;
        return config;
    }()};
    // Declared after the runner, so both this and the builder are destroyed before the world they
    // have read from.
    render::ListedSizes sizes;
    render::DrawListBuilder builder;
};

TEST_F(DrawListTest, OrderIsSortingOrderThenHierarchyWithOverlaysLast) {
    // Has the lowest order of all and is created first, yet its label is expected last: an overlay
    // is not sorted among the world's sprites.
    auto* overlay = Canvas(-5);
    Element(overlay, {0, 0}, {100, 50})->AddComponent<Text>()->SetText("顶层");
    Sprite("front", 3, {0, 0, 0});
    Sprite("back", -1, {0, 0, 0});
    // Shares order 1 with the sprite created below, so the place in the hierarchy decides and the
    // canvas, being earlier, is drawn first.
    auto* world = Canvas(1, false);
    Element(world, {0, 0}, {1, 1})->AddComponent<Image>()->color = {1, 1, 1, 1};
    Sprite("same order, later", 1, {0, 0, 0});

    const auto& list = Build();
    EXPECT_EQ(Shown(list),
              (std::vector<std::string>{"back", "plain", "same order, later", "front", "顶层"}));
    EXPECT_EQ(list.background.b, 0.3f);
}

TEST_F(DrawListTest, SpriteCornersSitOnTheScreenAndMirroringFlipsTheUv) {
    auto* sr = Sprite("S", 0, {3, 2, 0});
    // The expected corners come from the camera itself, so the test holds whatever the camera's
    // default zoom is.
    const Vec3 c = Camera::main()->WorldToScreenPoint({3, 2, 0});
    const float ppu = Camera::main()->PixelsPerUnit();
    const float cx = c.x, cy = kScreenHeight - c.y;  // y down

    // Mirroring leaves the corners alone and turns the uv round: it starts at 1 with width -1, so
    // the picture is read from right to left.
    struct Case {
        bool flip;
        float u0, width;
    } cases[] = {{false, 0, 1}, {true, 1, -1}};
    for (const auto& k : cases) {
        // The same sprite is changed between two builds of one builder, so the second build must
        // pick up the new value.
        sr->flipX = k.flip;
        const auto& list = Build();
        ASSERT_EQ(list.quads.size(), 1u);
        const Quad& q = list.quads[0];
        EXPECT_EQ(q.kind, Quad::Kind::Picture);
        // Bottom-left, then anticlockwise on the screen: y grows downwards.
        EXPECT_NEAR(q.corners[0].x, cx - ppu, 1e-3);
        // The sprite is 2x1 units about a central pivot, so its edges lie one unit to either side
        // and half a unit above and below.
        EXPECT_NEAR(q.corners[0].y, cy + ppu / 2, 1e-3);
        EXPECT_NEAR(q.corners[2].x, cx + ppu, 1e-3);
        EXPECT_NEAR(q.corners[2].y, cy - ppu / 2, 1e-3);
        EXPECT_EQ(q.uv.x, k.u0) << k.flip;
        EXPECT_EQ(q.uv.width, k.width) << k.flip;
    }
}

TEST_F(DrawListTest, NothingFadedHiddenOrOutsideACanvas) {
    auto* faded = Sprite("faded", 0, {0, 0, 0});
    // 0.001 * 255 is about 0.26, which rounds to 0.
    faded->color.a = 0.001f;  // rounds to nothing at 8 bits
    Sprite("hidden", 0, {0, 0, 0})->gameObject()->SetActive(false);
    Sprite("disabled", 0, {0, 0, 0})->SetEnabled(false);
    // Has a rect and a visible colour but no canvas above it, so there is nothing to place it on
    // the screen.
    auto* loose = GameObject::Create("Loose");
    loose->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, {10, 10});
    loose->AddComponent<Image>()->color = {1, 1, 1, 1};
    auto* off = Canvas(0);
    Element(off, {0, 0}, {10, 10})->AddComponent<Image>()->color = {1, 1, 1, 1};
    // The element stays active and enabled; switching off the canvas component alone must hide it.
    off->GetComponent<engine::Canvas>()->SetEnabled(false);
    auto* canvas = Canvas(0);
    Element(canvas, {0, 0}, {10, 10})->AddComponent<Text>();  // no text

    EXPECT_TRUE(Build().quads.empty());
}

TEST_F(DrawListTest, ButtonsShadeAndShiftTheirTreeOrShowTheirVariantPicture) {
    auto* canvas = Canvas(0);
    auto* obj = Element(canvas, {0, 0}, {320, 120});
    auto* image = obj->AddComponent<Image>();
    image->texture = runner.world().resources().LoadTexture("Button");
    ASSERT_TRUE(image->texture);
    image->color = {1, 1, 1, 1};
    // A child of the button's object, so the button's shading and shift reach it. Being deeper in
    // the tree it is drawn second: quad 0 is the picture and quad 1 the label.
    auto* label = Element(obj, {0, 0}, {300, 100})->AddComponent<Text>();
    label->SetText("开始");
    // White, so the red channel of the drawn label is the shading factor itself: 0.55 when
    // disabled and 0.8 when pressed.
    label->color = {1, 1, 1, 1};
    auto* button = obj->AddComponent<Button>();

    // Copied by value to serve as the baseline for the two later builds.
    const auto upright = Build().quads;
    ASSERT_EQ(upright.size(), 2u);
    button->interactable = false;
    const auto disabled = Build().quads;
    ASSERT_EQ(disabled.size(), 2u);
    // The picture has a disabled variant, shown unshaded; the label is shaded.
    EXPECT_EQ(disabled[0].texture->name, "ButtonDisabled");
    EXPECT_EQ(disabled[0].color.r, 1);
    EXPECT_FLOAT_EQ(disabled[1].color.r, 0.55f);
    EXPECT_EQ(disabled[1].corners[0].y, upright[1].corners[0].y);

    // Made interactable again before the press, so that the pressed look is tested and not the
    // disabled one.
    button->interactable = true;
    PointerEventData press;
    // Called directly, without any pointer position or hit test, so the check rests on the
    // button's state alone.
    button->OnPointerDown(press);
    const auto pressed = Build().quads;
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].texture->name, "ButtonPressed");
    EXPECT_FLOAT_EQ(pressed[1].color.r, 0.8f);
    // y grows downwards in the list, so adding 4 moves the label down; the picture moves by the
    // same amount and the two stay together.
    EXPECT_EQ(pressed[1].corners[0].y, upright[1].corners[0].y + 4);  // pushed down
    EXPECT_EQ(pressed[0].corners[0].y, upright[0].corners[0].y + 4);
}

}  // namespace
}  // namespace engine
