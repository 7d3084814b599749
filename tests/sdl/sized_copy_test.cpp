// Pictures drawn by the software renderer from copies made at their drawn size: the very pixels
// the renderer's own stretch gives, mirrored pictures where their unmirrored twins are (also on a
// letterboxed output), and no pile of copies behind an animated size.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "SdlTestSupport.h"
#include "engine/Sprite.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

namespace {

using engine::GameObject;
using engine::sdl::Picture;

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool operator==(const Box&) const = default;
    friend void PrintTo(const Box& b, std::ostream* os) {
        *os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
    }
};

// Where `p` differs from `empty`.
Box Changed(const Picture& empty, const Picture& p) {
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) != empty.At(x, y)) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

class SizedCopies : public ::testing::Test {
  protected:
    void SetUp() override { sdltest::MakeCamera(); }
    // A horse from the game's pictures (soft edges, half-transparent pixels), drawn at a size
    // that is no whole multiple of its own.
    engine::SpriteRenderer* Horse(engine::Vec3 at) {
        auto tex = sdltest::FileTexture(
            "Lady", std::filesystem::path(FIVELANES_ASSETS_DIR) / "textures/horses/lady.svg", 256,
            256);
        return sdltest::MakeSprite("Lady", tex, 229, at);
    }
    test_support::Runner runner{sdltest::GameAssets()};
};

const std::pair<int, int> kSizes[] = {{1920, 1080}, {1280, 720}, {844, 390}};

TEST_F(SizedCopies, ACopyGivesTheSamePixelsAsTheRenderersOwnStretch) {
    auto* horse = Horse({-3.3f, 1.7f, 0});
    struct Look {
        const char* name;
        engine::Rgba color;
    } looks[] = {
        {"plain", {1, 1, 1, 1}}, {"faded", {1, 1, 1, 0.5f}}, {"tinted", {0.8f, 0.6f, 0.9f, 1}}};
    for (auto [w, h] : kSizes)
        for (const Look& look : looks) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + look.name);
            horse->color = look.color;
            engine::sdl::OffscreenRenderer offscreen(w, h);
            auto& textures = offscreen.scene().textures();
            const Picture stretched = offscreen.Render(runner.world());  // no copy yet
            EXPECT_EQ(textures.copiesMade(), 0u);
            offscreen.Render(runner.world());  // the size is seen again: the copy is made
            const Picture copied = offscreen.Render(runner.world());
            EXPECT_EQ(textures.copiesMade(), 1u);
            EXPECT_TRUE(copied.pixels == stretched.pixels);
        }
}

TEST_F(SizedCopies, HalfSeenPlainRectanglesLookAsSdlDrawsThem) {
    // Plain rectangles at fractional places and sizes, half transparent and opaque, over a
    // picture, drawn as pictures of their colour and as SDL's own triangles.
    Horse({-2.2f, 0.4f, 0});
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const struct {
        engine::Vec2 pos, size;
        engine::Rgba color;
    } rects[] = {{{-301.3f, 120.7f}, {540, 79.2f}, {0, 0, 0, 0.55f}},
                 {{210.45f, -33.3f}, {200.2f, 110.6f}, {0.2f, 0.4f, 0.9f, 0.8f}},
                 {{400.9f, 300.1f}, {130.3f, 68.7f}, {0.9f, 0.7f, 0.1f, 1}}};
    for (const auto& r : rects) {
        auto* obj = GameObject::Create("Plain", canvas->transform());
        obj->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, r.pos, r.size);
        obj->AddComponent<engine::Image>()->color = r.color;
    }
    for (auto [w, h] : kSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::sdl::OffscreenRenderer sdl(w, h), copies(w, h);
        sdl.scene().SetCopies(false);
        Picture expected, drawn;
        for (int frame = 0; frame < 3; ++frame) {  // the picture's copy is made on the second
            expected = sdl.Render(runner.world());
            drawn = copies.Render(runner.world());
        }
        EXPECT_TRUE(drawn.pixels == expected.pixels);
    }
}

TEST_F(SizedCopies, AMirroredPictureLandsWhereItsUnmirroredTwinDoes) {
    // Two coloured halves show the mirroring; the far right of the board shows a misplacement
    // most (a letterboxed output's bar offset scaled in with the picture).
    auto* sr = sdltest::MakeSprite("Halves", sdltest::HalvesTexture(), 29, {7.3f, -2.1f, 0});
    for (auto [w, h] : kSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::sdl::OffscreenRenderer offscreen(w, h);
        sr->gameObject()->SetActive(false);
        const Picture empty = offscreen.Render(runner.world());
        sr->gameObject()->SetActive(true);
        sr->flipX = false;
        const Picture plain = offscreen.Render(runner.world());
        sr->flipX = true;
        const Picture mirrored = offscreen.Render(runner.world());
        const Box box = Changed(empty, plain);
        ASSERT_GT(box.x1, box.x0 + 10);
        EXPECT_EQ(Changed(empty, mirrored), box);
        const int y = (box.y0 + box.y1) / 2;
        EXPECT_EQ(mirrored.At(box.x0 + 2, y), plain.At(box.x1 - 2, y));
        EXPECT_EQ(mirrored.At(box.x1 - 2, y), plain.At(box.x0 + 2, y));
    }
}

TEST_F(SizedCopies, AnAnimatedSizeLeavesNoCopiesBehind) {
    auto* horse = Horse({0, 0, 0});
    horse->flipX = true;  // a mirrored draw gets its copy at once, in every frame's size
    engine::sdl::OffscreenRenderer offscreen(1280, 720);
    auto& textures = offscreen.scene().textures();
    std::size_t most = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const float s = 1 + 0.02f * static_cast<float>(frame);
        horse->transform()->SetLocalScale({s, s, 1});
        offscreen.Render(runner.world());
        most = std::max(most, textures.copyBytes());
    }
    EXPECT_GE(textures.copiesMade(), 40u);
    // A few frames' worth at the largest size, not forty.
    const std::size_t largest = 208u * 208u * 4;
    EXPECT_LE(most, (engine::sdl::TextureCache::kCopyIdleFrames + 2) * largest);
    horse->gameObject()->SetActive(false);
    for (int frame = 0; frame < 6; ++frame) offscreen.Render(runner.world());
    EXPECT_EQ(textures.copyBytes(), 0u);
}

TEST_F(SizedCopies, AnOpaquePictureInTheWindowsOwnFormatLooksTheSame) {
    // The board, opaque, over the whole screen: drawn into the window (which has no alpha) from
    // its copy in the window's format, and into a texture from the picture itself.
    auto board = runner.world().resources().LoadTexture("Board");
    ASSERT_TRUE(board);
    auto* sr = sdltest::MakeSprite("Board", board, 100, {0, 0, 0});
    engine::sdl::SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    options.width = 1920;
    options.height = 1080;
    engine::sdl::SdlBackend backend(options);
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        sr->color.a = alpha;
        backend.Redraw(runner.world());
        const Picture window = engine::sdl::ReadPicture(backend.scene().renderer(), 1920, 1080);
        const Picture captured = backend.Capture(runner.world());
        ASSERT_EQ(window.pixels.size(), captured.pixels.size());
        int differ = 0;
        for (std::size_t i = 0; i < window.pixels.size(); ++i)
            differ += (window.pixels[i] & 0xFFFFFF) != (captured.pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
