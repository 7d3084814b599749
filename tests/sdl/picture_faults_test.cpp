// Pictures that cannot be drawn or would cost too much to decode, and the window's caches: a
// file over a decoding limit is refused before it is decoded (quickly, with the reason), every
// shipped picture passes the limits, a missing, broken or refused picture is drawn as a visible
// placeholder with one warning, and the picture and font caches stay within their bounds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "SdlTestSupport.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/PictureLimits.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

namespace {

namespace fs = std::filesystem;
using engine::sdl::Picture;

// The process id in the name keeps test processes that run at once from overwriting one another's
// files. Calling this again is harmless, since create_directories accepts a directory that already
// exists.
fs::path Folder() {
    auto dir =
        fs::temp_directory_path() / ("fivelanes_picture_faults_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
// closed before the path is returned and a caller can open it at once. Binary mode keeps the bytes
// as given, which the PNG signatures with their line endings depend on.
fs::path Write(const std::string& name, const std::string& bytes) {
    auto file = Folder() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// The viewBox equals the width and height, so one unit in the body is one pixel when the picture
// is drawn at its own size. The root element counts too: a body of 50000 shapes is reported as
// 50001 elements.
std::string Svg(const std::string& body, int w = 1920, int h = 1080) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">\n" + body + "</svg>\n";
}

// The count must not be negative: it is cast to an unsigned size for the reserve, where -1 would
// become an enormous request.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The signature and IHDR of a PNG claiming the given size (the rest of the file is missing).
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The explicit length matters, because a string built from the bare literal would end at its
    // first zero byte. The first four bytes are the chunk length, 13: four for the width, four for
    // the height and the five appended last.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores its numbers with the highest byte first, hence the shift from 24 down to 0: 30000
    // is 0x7530 and is written as 00 00 75 30.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8 and colour type 6 (RGBA), then zeros for compression, filter and interlace. No
    // checksum or pixel data follows.
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

// A refusal reads the file once, far from the minutes a decode of the worst of these takes
// (the sanitizer build runs the scan some ten times slower).
#ifdef __SANITIZE_ADDRESS__
constexpr double kQuick = 10;
#else
constexpr double kQuick = 1;
#endif

TEST(PictureLimits, OverLimitFilesAreRefusedBeforeDecodingAndEveryShippedPicturePasses) {
    struct Case {
        const char* name;
        std::string bytes;
        // The size the picture is to be drawn at, which need not be the size the file states; 0 by
        // 0 means the file's own size.
        int width, height;
        const char* refusal;  // nullptr: accepted
    };
    // One such rectangle covers 1920 * 1080 = 2073600 pixels, so 200 of them paint about 414
    // million. Drawn at 192x108 each covers 20736, about 4 million in all, and the same file is
    // accepted.
    const std::string fullRect = "<rect x=\"0\" y=\"0\" width=\"1920\" height=\"1080\"/>\n";
    // The opening move holds two numbers and each of the 110000 line steps two more, which gives
    // the 220002 in the expected refusal.
    std::string longPath = "<path d=\"M0 0";
    for (int i = 0; i < 110000; ++i) longPath += " l1 1";
    longPath += "\"/>\n";
    // Cases come in pairs that differ in one respect, to show that painted area is judged after
    // transforms and clipping. Rectangles at x 5000 cost nothing, but a translate by -5000 brings
    // them back to 0..1900 and they count. A circle of radius 4 is tiny until its group's scale of
    // 200 makes the radius 800.
    const Case cases[] = {
        {"50000 small shapes",
         Svg(Repeat("<rect x=\"1\" y=\"1\" width=\"4\" height=\"4\"/>\n", 50000)), 1920, 1080,
         "it has 50001 elements, more than the 10000"},
        {"200 full-screen shapes", Svg(Repeat(fullRect, 200)), 1920, 1080,
         "would paint about 414 million"},
        {"the same shapes drawn small", Svg(Repeat(fullRect, 200)), 192, 108, nullptr},
        {"shapes wholly outside the picture",
         Svg(Repeat("<rect x=\"5000\" y=\"0\" width=\"1920\" height=\"1080\"/>\n", 200)), 1920,
         1080, nullptr},
        {"shapes moved into the picture",
         Svg(Repeat(
             "<rect x=\"5000\" width=\"1900\" height=\"1000\" transform=\"translate(-5000 0)\"/>\n",
             120)),
         1920, 1080, "would paint"},
        {"small shapes scaled up by their group",
         Svg("<g transform=\"scale(200)\">\n" +
             Repeat("<circle cx=\"5\" cy=\"5\" r=\"4\"/>\n", 120) + "</g>\n"),
         1920, 1080, "would paint"},
        {"one path of 220000 numbers", Svg(longPath), 1920, 1080,
         "220002 numbers, more than the 200000"},
        {"an SVG drawn at its own size of 20000x20000",
         Svg("<rect width=\"10\" height=\"10\"/>\n", 20000, 20000), 0, 0,
         "it would be drawn at 20000x20000 pixels, more than 4096 on a side"},
        {"a PNG of 30000x30000 pixels", PngHeader(30000, 30000), 0, 0,
         "it is 30000x30000 pixels, more than 4096 on a side"},
        {"a PNG of 512x256 pixels", PngHeader(512, 256), 0, 0, nullptr},
        {"a file of 9 MB", std::string(9u << 20, ' '), 64, 64, "bytes, more than the 8388608"},
    };
    int i = 0;
    for (const auto& k : cases) {
        // The file's extension follows from its leading bytes, so a new PNG case needs no flag of
        // its own.
        const bool png = k.bytes.rfind("\x89PNG", 0) == 0;
        auto file = Write("case" + std::to_string(i++) + (png ? ".png" : ".svg"), k.bytes);
        // The clock starts after the file is written, so only the check itself is timed.
        auto begin = std::chrono::steady_clock::now();
        auto why = engine::sdl::RefusePicture(file.string(), k.width, k.height);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_LT(seconds, kQuick) << k.name;
        if (!k.refusal) {
            // The streamed message is evaluated only when the expectation fails, so the reason is
            // not dereferenced when there is none.
            EXPECT_FALSE(why) << k.name << ": " << *why;
        } else {
            // An ASSERT rather than an EXPECT, because the next line dereferences the reason.
            ASSERT_TRUE(why) << k.name;
            EXPECT_NE(why->find(k.refusal), std::string::npos) << k.name << ": " << *why;
        }
    }

    // Every picture the game ships, at the size it is drawn.
    const fs::path assets = FIVELANES_ASSETS_DIR;
    auto manifest = nlohmann::json::parse(std::ifstream(assets / "manifest.json"));
    int pictures = 0;
    for (auto& [name, entry] : manifest["textures"].items()) {
        int w = 0, h = 0;
        // An entry that lists no size keeps 0 by 0 and is checked at the file's own size.
        if (entry.contains("size")) w = entry["size"][0], h = entry["size"][1];
        auto why =
            engine::sdl::RefusePicture((assets / entry["file"].get<std::string>()).string(), w, h);
        EXPECT_FALSE(why) << name << ": " << *why;
        ++pictures;
    }
    // Without this, a manifest with no textures would pass, as the loop would check nothing.
    EXPECT_GT(pictures, 40);
}

class PictureFaults : public ::testing::Test {
  protected:
    // The background is black, so magenta pixels can be counted as the placeholder's.
    void SetUp() override { sdltest::MakeCamera({0, 0, 0, 1}); }
    // Pixels of the placeholder's magenta in [x0, x1) x [y0, y1).
    static int Magenta(const Picture& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (sdltest::Near(sdltest::ColorAt(p, x, y), {255, 0, 255}, 8)) ++n;
        return n;
    }

    test_support::Runner runner{sdltest::GameAssets()};
    engine::sdl::OffscreenRenderer offscreen;
};

TEST_F(PictureFaults, AMissingBrokenOrRefusedPictureIsDrawnAsAPlaceholderWithOneWarning) {
    struct Case {
        const char* name;
        fs::path file;
        const char* warning;
    };
    // The garbage file begins like a PNG but has no valid header, so loading fails; the oversized
    // one has a well-formed header and is refused for its size, hence the different warning.
    const Case cases[] = {
        {"missing", Folder() / "no_such_picture.svg", "cannot load picture missing"},
        {"empty", Write("empty.svg", ""), "cannot load picture empty"},
        {"garbage", Write("garbage.png", "\x89PNG\r\nthis is not a picture at all"),
         "cannot load picture garbage"},
        {"oversized", Write("oversized.png", PngHeader(20000, 20000)), "picture oversized ("},
    };
    for (const auto& k : cases) {
        // 256 pixels at 100 a unit: 256 on screen, around the centre.
        auto* sr = sdltest::MakeSprite(k.name, sdltest::FileTexture(k.name, k.file, 256, 256), 100,
                                       {0, 0, 0});
        // The second render is there for the warning count below: a warning repeated on each frame
        // would be found twice.
        Picture p = offscreen.Render(runner.world());
        offscreen.Render(runner.world());
        // A third of the area is enough, which leaves room for other colours in the placeholder.
        EXPECT_GT(Magenta(p, 960 - 128, 540 - 128, 960 + 128, 540 + 128), 256 * 256 / 3) << k.name;
        EXPECT_EQ(Magenta(p, 0, 0, 960 - 140, 1080), 0) << k.name << ": only where the picture is";
        // The log is not cleared between cases; the picture's name inside the warning keeps their
        // counts apart.
        EXPECT_EQ(std::count_if(runner.log().entries.begin(), runner.log().entries.end(),
                                [&](const engine::LogEntry& e) {
                                    return e.text.find(k.warning) != std::string::npos;
                                }),
                  1)
            << k.name;
        // The cases share the centre of the screen, so the sprite is removed and a frame run
        // before the next is drawn there.
        engine::GameObject::Destroy(sr->gameObject());
        runner.Frame();
    }
}

TEST_F(PictureFaults, ThePictureCacheKeepsItsBudgetButNeverDropsWhatTheLastFrameDrew) {
    auto& cache = offscreen.scene().textures();
    // At four bytes a pixel such a picture takes 8192 bytes: three need 24576, over the budget of
    // 20480, and two need 16384, within it.
    cache.SetBudget(20 * 1024);  // two and a half 64x32 pictures
    std::vector<engine::SpriteRenderer*> sprites;
    for (int i = 0; i < 3; ++i) {
        // Each a picture of its own (another listed size is another picture).
        auto halves = sdltest::HalvesTexture();
        auto tex = sdltest::FileTexture("p" + std::to_string(i), halves->file, 64, 64 + i);
        sprites.push_back(sdltest::MakeSprite(tex->name, tex, 100, {-3.0f + 3 * i, 0, 0}));
    }
    offscreen.Render(runner.world());
    offscreen.Render(runner.world());
    EXPECT_EQ(cache.size(), 3u) << "all three are on screen: none goes, over the budget or not";

    // Only the third picture is still drawn, so the first two may go, but dropping one already
    // meets the budget.
    sprites[0]->gameObject()->SetActive(false);
    sprites[1]->gameObject()->SetActive(false);
    offscreen.Render(runner.world());
    offscreen.Render(runner.world());
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_EQ(cache.size(), 2u) << "the oldest one left";

    // Shown again, a given-back picture is loaded again and drawn as before.
    const std::size_t loads = cache.loads();
    // One more load proves that it was the first picture that had been dropped; had the second
    // gone instead, the count would not change.
    sprites[0]->gameObject()->SetActive(true);
    Picture p = offscreen.Render(runner.world());
    EXPECT_EQ(cache.loads(), loads + 1);
    // The sprite is 64 pixels wide at 100 a unit, so 0.16 units either side of its centre is the
    // middle of each coloured half.
    auto left = sdltest::ScreenOf({-3.0f - 0.16f, 0, 0}),
         right = sdltest::ScreenOf({-3.0f + 0.16f, 0, 0});
    EXPECT_TRUE(sdltest::Near(sdltest::ColorAt(p, left.x, left.y), {255, 0, 0}));
    EXPECT_TRUE(sdltest::Near(sdltest::ColorAt(p, right.x, right.y), {0, 0, 255}));
}

TEST_F(PictureFaults, ALabelGrowingThroughManySizesKeepsFewFontFacesOpen) {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* obj = engine::GameObject::Create("Label", canvas->transform());
    obj->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, {1600, 600});
    auto* text = obj->AddComponent<engine::Text>();
    text->SetText("胜利 Five Lanes");
    const auto& fonts = offscreen.scene().fonts();
    std::size_t most = 0;
    // Sixty sizes, 10 to 128. The peak is taken after each frame, so an excess in the middle of
    // the run is not hidden by faces closed later.
    for (int size = 10; size < 130; size += 2) {
        text->fontSize = static_cast<float>(size);
        Picture p = offscreen.Render(runner.world());
        most = std::max(most, fonts.facesOpen());
    }
    EXPECT_LE(most, fonts.maxFaces + 1);
    // The last size is still drawn right after so many were closed.
    text->fontSize = 40;
    offscreen.Render(runner.world());
    EXPECT_LE(fonts.facesOpen(), fonts.maxFaces + 1);
}

}  // namespace
