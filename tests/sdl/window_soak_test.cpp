// The game in an offscreen window under random input for thousands of frames: taps and drags on
// what is drawn and on empty space, through every scene the taps reach. The window's picture,
// label and font caches must stay within their bounds all along, and the process's memory must
// stop growing once every scene has been seen.
// The test command's run is 3,000 frames (about 800 taps; 1,000 frames under the sanitizers);
// FIVELANES_SOAK_FRAMES=N runs a longer soak (20,000 frames, about 5,000 taps, take 2.5 min).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "SdlTestSupport.h"
#include "app/BuildList.h"
#include "engine/World.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"

namespace {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

long SoakFrames() {
    if (const char* v = std::getenv("FIVELANES_SOAK_FRAMES")) return std::max(100L, std::atol(v));
#ifdef __SANITIZE_ADDRESS__
    return 1000;
#else
    return 3000;
#endif
}

// Pictures the manifest lists.
std::size_t ListedPictures() {
    std::ifstream in(std::string(FIVELANES_ASSETS_DIR) + "/manifest.json");
    return nlohmann::json::parse(in)["textures"].size();
}

class Monkey {
  public:
    Monkey(engine::sdl::SdlBackend& backend, unsigned seed) : backend_(backend), rng_(seed) {}

    // One frame's input: now and then a tap or the start or end of a drag, mostly on something
    // drawn (buttons, cards, horses, labels), sometimes anywhere, sometimes off the screen.
    void Act() {
        if (down_) {
            Move(drag_.x + Uniform(-40, 40), drag_.y + Uniform(-40, 40));
            if (Chance(0.3)) Button(SDL_MOUSEBUTTONUP, drag_);
            return;
        }
        if (!Chance(0.35)) return;
        Point p = Target();
        Move(p.x, p.y);
        Button(SDL_MOUSEBUTTONDOWN, p);
        if (Chance(0.7))
            Button(SDL_MOUSEBUTTONUP, p);  // a tap
        else
            drag_ = p;  // held: a long press or a drag over the next frames
        ++taps_;
    }
    long taps() const { return taps_; }

  private:
    struct Point {
        int x, y;
    };
    bool Chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng_) < p; }
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
    Point Target() {
        const auto& quads = backend_.scene().list().quads;
        if (!quads.empty() && Chance(0.75)) {
            const auto& q =
                quads[static_cast<std::size_t>(Uniform(0, static_cast<int>(quads.size()) - 1))];
            float x = 0, y = 0;
            for (const auto& c : q.corners) x += c.x / 4, y += c.y / 4;
            return {static_cast<int>(x), static_cast<int>(y)};
        }
        if (Chance(0.1)) return {Uniform(-200, 2120), Chance(0.5) ? -50 : 1130};
        return {Uniform(0, 1919), Uniform(0, 1079)};
    }
    void Move(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = backend_.windowId();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = down_ ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&e);
        if (down_) drag_ = {x, y};
    }
    void Button(Uint32 type, Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = backend_.windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        SDL_PushEvent(&e);
        down_ = type == SDL_MOUSEBUTTONDOWN;
    }

    engine::sdl::SdlBackend& backend_;
    std::mt19937 rng_;
    bool down_ = false;
    Point drag_{0, 0};
    long taps_ = 0;
};

TEST(WindowSoak, RandomInputKeepsThePictureLabelAndFontCachesBounded) {
    engine::sdl::SdlOptions options;
    options.offscreen = true;
    options.width = 1920;
    options.height = 1080;
    options.audio = false;
    engine::sdl::SdlBackend backend(options);
    engine::World world(sdltest::GameAssets());
    world.SetBuildList(fivelanes::BuildList());
    world.SetBackend(&backend);
    world.LoadSceneNow(0);
    Monkey monkey(backend, 19);

    // The bounds: each listed picture at most once and within the cache's budget; the labels of
    // what is on screen (a match shows about a hundred); the faces the font set keeps, and those
    // one frame may add before the next trim.
    auto& scene = backend.scene();
    const std::size_t maxPictures = ListedPictures(), maxLabels = 400, maxLabelBytes = 32u << 20,
                      maxFaces = 2 * scene.fonts().maxFaces;
    const long frames = SoakFrames();
    std::set<std::string> scenesSeen;
    std::size_t mostPictures = 0, mostLabels = 0, mostLabelBytes = 0, mostFaces = 0;
    long rssAtHalf = 0, rssAtEnd = 0;
    for (long f = 0; f < frames; ++f) {
        monkey.Act();
        world.Step(1.0 / 60);
        if (world.quitRequested()) break;
        if (auto* active = world.activeScene()) scenesSeen.insert(active->name());
        const auto& textures = scene.textures();
        ASSERT_LE(textures.size(), maxPictures) << "frame " << f;
        ASSERT_LE(textures.bytes(), textures.budget()) << "frame " << f;
        ASSERT_LE(scene.labelsCached(), maxLabels) << "frame " << f;
        ASSERT_LE(scene.labelBytes(), maxLabelBytes) << "frame " << f;
        ASSERT_LE(scene.fonts().facesOpen(), maxFaces) << "frame " << f;
        mostPictures = std::max(mostPictures, textures.size());
        mostLabels = std::max(mostLabels, scene.labelsCached());
        mostLabelBytes = std::max(mostLabelBytes, scene.labelBytes());
        mostFaces = std::max(mostFaces, scene.fonts().facesOpen());
        if (f == frames / 2) rssAtHalf = ResidentKb();
    }
    rssAtEnd = ResidentKb();
    world.SetBackend(nullptr);
    std::printf(
        "%ld frames, %ld taps, %zu scenes: at most %zu pictures (%zu MB), %zu labels "
        "(%zu KB), %zu font faces; resident %ld MB at half, %ld MB at the end\n",
        frames, monkey.taps(), scenesSeen.size(), mostPictures, scene.textures().bytes() >> 20,
        mostLabels, mostLabelBytes >> 10, mostFaces, rssAtHalf >> 10, rssAtEnd >> 10);
    EXPECT_GE(scenesSeen.size(), 2u) << "the taps never left the menu";
    // The second half sees few new pictures; with a face kept per size it grew by hundreds of MB.
    EXPECT_LT(rssAtEnd - rssAtHalf, 64 * 1024);
}

}  // namespace
