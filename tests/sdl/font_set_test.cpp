// One font face serves every size: what it measures and draws at a size after it served other
// sizes is what a face opened at that size measures and draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/sdl/FontLocator.h"
#include "engine/sdl/SdlLibraries.h"
#include "engine/sdl/TextRenderer.h"

namespace {

using engine::sdl::FontSet;

std::vector<unsigned char> Pixels(SDL_Surface* s) {
    std::vector<unsigned char> out;
    if (!s) return out;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    SDL_UnlockSurface(s);
    return out;
}

TEST(FontSet, OneFaceMeasuresAndDrawsEachSizeAsAFaceOfItsOwn) {
    engine::sdl::SdlLibraries libs;
    const auto choice = engine::sdl::FindChineseFont();
    FontSet shared(choice);
    const float sizes[] = {18, 36, 24, 18, 49.6f, 12};
    for (float size : {36.0f, 12.0f, 49.6f}) shared.Width("热身", size);  // serve other sizes
    for (float size : sizes) {
        FontSet own(choice);
        SCOPED_TRACE(size);
        EXPECT_EQ(shared.Width("初级骑士 伤害 12", size), own.Width("初级骑士 伤害 12", size));
        EXPECT_EQ(shared.Ascent(size), own.Ascent(size));
        EXPECT_EQ(shared.LineHeight(size), own.LineHeight(size));

        engine::RichRun run;
        run.text = "暴风雨 冰雨 3";
        run.size = size;
        engine::render::LayoutBox box{400, 100, true, engine::TextAnchor::UpperLeft};
        auto block = engine::render::LayoutText({run}, box, shared);
        auto ownBlock = engine::render::LayoutText({run}, box, own);
        SDL_Surface* a = engine::sdl::RasteriseBlock(shared, block, {1, 1, 1, 1});
        SDL_Surface* b = engine::sdl::RasteriseBlock(own, ownBlock, {1, 1, 1, 1});
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->w, b->w);
        EXPECT_EQ(a->h, b->h);
        EXPECT_TRUE(Pixels(a) == Pixels(b));
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    // The face was opened once and changed size as the calls went; nothing else was opened.
    EXPECT_GT(shared.sizeChanges(), 1);
}

}  // namespace
