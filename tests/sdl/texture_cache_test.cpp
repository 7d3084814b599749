// The picture cache: listed SVGs rasterised at the size they are shown, a frame's new pictures
// rasterised together, and pictures loaded ahead on a background thread, each exactly once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlLibraries.h"
#include "engine/sdl/TextureCache.h"

namespace {

using engine::Texture;
using engine::sdl::TextureCache;

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer) << SDL_GetError();
        dir = std::filesystem::temp_directory_path() /
              ("fivelanes_texture_cache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::filesystem::remove_all(dir);
    }
    // An SVG listed at w x h: an opaque orange field with a darker band.
    std::shared_ptr<const Texture> Svg(const std::string& name, int w, int h) {
        auto file = dir / (name + ".svg");
        std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w
                            << "' height='" << h << "' viewBox='0 0 " << w << ' ' << h
                            << "'><rect width='" << w << "' height='" << h
                            << "' fill='#e08020'/><rect y='" << h / 4 << "' width='" << w
                            << "' height='" << h / 2 << "' fill='#803010'/></svg>";
        auto t = std::make_shared<Texture>();
        t->name = name;
        t->file = file;
        t->width = w;
        t->height = h;
        return t;
    }
    static std::pair<int, int> Pixels(const TextureCache::Entry* e) {
        int w = 0, h = 0;
        if (e && e->texture) SDL_QueryTexture(e->texture, nullptr, nullptr, &w, &h);
        return {w, h};
    }

    engine::sdl::SdlLibraries libs;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::filesystem::path dir;
};

TEST_F(TextureCacheTest, ListedSvgIsRasterisedForTheOutputScaleAndKeepsItsListedSize) {
    TextureCache cache(renderer);
    auto board = Svg("board", 400, 200);
    struct Case {
        float scale;
        int w, h;
    };
    for (Case c : {Case{1, 400, 200}, Case{0.5f, 200, 100}, Case{2.0f / 3, 267, 133}}) {
        SCOPED_TRACE(c.scale);
        cache.SetScale(c.scale);
        const TextureCache::Entry* e = cache.Get(*board);
        ASSERT_TRUE(e);
        // Within a pixel: the rasteriser keeps the picture's shape.
        EXPECT_NEAR(Pixels(e).first, c.w, 1);
        EXPECT_NEAR(Pixels(e).second, c.h, 1);
        EXPECT_EQ(e->width, 400);  // what the layout goes by
        EXPECT_EQ(e->height, 200);
        EXPECT_TRUE(e->opaque);
        // A scale's picture replaces the last one's.
        EXPECT_EQ(cache.size(), 1u);
    }
}

TEST_F(TextureCacheTest, AFramesNewPicturesAreLoadedTogetherOnce) {
    TextureCache cache(renderer);
    std::vector<std::shared_ptr<const Texture>> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(Svg("p" + std::to_string(i), 40 + i, 30));
    for (const auto& p : pictures) EXPECT_EQ(cache.Find(*p), nullptr);
    cache.Find(*pictures[0]);  // asked twice in one frame: loaded once
    EXPECT_TRUE(cache.LoadWanted());
    EXPECT_FALSE(cache.LoadWanted());
    EXPECT_EQ(cache.loads(), 6u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const TextureCache::Entry* e = cache.Find(*pictures[i]);
        ASSERT_TRUE(e);
        EXPECT_EQ(Pixels(e).first, 40 + static_cast<int>(i));
    }
}

TEST_F(TextureCacheTest, PreloadedPicturesAreTakenOverNotMadeAgain) {
    TextureCache cache(renderer);
    cache.SetScale(0.5f);
    std::vector<std::shared_ptr<const Texture>> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(Svg("q" + std::to_string(i), 600, 300 + i));
    auto missing = std::make_shared<Texture>();
    missing->name = "missing";
    missing->file = dir / "missing.svg";
    missing->width = missing->height = 10;
    pictures.push_back(missing);
    cache.Preload(pictures);
    // Asked for at once, while the background thread may still be on any of them.
    const TextureCache::Entry* last = cache.Get(*pictures[7]);
    ASSERT_TRUE(last);
    EXPECT_EQ(Pixels(last), std::make_pair(300, 154));
    cache.Find(*pictures[3]);  // noted for the frame, or already taken over
    cache.LoadWanted();
    cache.FinishPreloading();
    cache.Preload(pictures);  // nothing left to do
    cache.FinishPreloading();
    EXPECT_EQ(cache.loads(), pictures.size());  // each once, the unreadable one too
    const TextureCache::Entry* placeholder = cache.Get(*missing);  // shown as missing
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->placeholder);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(cache.Get(*pictures[i]));
    EXPECT_EQ(cache.loads(), pictures.size());
}

TEST_F(TextureCacheTest, ClosingWhilePreloadingStopsTheBackgroundThread) {
    std::vector<std::shared_ptr<const Texture>> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(Svg("r" + std::to_string(i), 800, 800));
    {
        TextureCache cache(renderer);
        cache.Preload(pictures);
    }  // must neither hang nor leak what was finished
    SUCCEED();
}

}  // namespace
