// A window on the software renderer draws and sends only the parts of a frame that changed. What
// the display holds after each frame (the last one with the changed parts laid over it) and the
// window's own surface must be the very pixels of the frame drawn whole, through a whole fight
// with its marks, floating numbers and labels, on outputs with and without bars.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "app/Runner.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/ScreenDamage.h"
#include "engine/sdl/SdlBackend.h"

namespace {

// A window's surface pixels, row by row (the alpha byte, which no window shows, cleared).
struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint32_t> p;
    explicit Pixels(SDL_Surface* s) : w(s->w), h(s->h), p(std::size_t(s->w) * s->h) {
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y)
            std::memcpy(&p[std::size_t(y) * w], static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                        std::size_t(w) * 4);
        SDL_UnlockSurface(s);
        for (auto& v : p) v &= 0xFFFFFF;
    }
    void Take(const Pixels& from, const SDL_Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::copy_n(&from.p[std::size_t(y) * w + r.x], r.w, &p[std::size_t(y) * w + r.x]);
    }
    // The first pixel that differs, as "x,y", or "".
    std::string FirstDiff(const Pixels& o) const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (p[std::size_t(y) * w + x] != o.p[std::size_t(y) * w + x])
                    return std::to_string(x) + "," + std::to_string(y);
        return "";
    }
};

engine::sdl::SdlOptions Window(int w, int h) {
    engine::sdl::SdlOptions o = sdltest::OffscreenWindow(w, h);
    o.vsync = false;
    return o;
}

SDL_Surface* SurfaceOf(engine::sdl::SdlBackend& backend) {
    return SDL_GetWindowSurface(SDL_GetWindowFromID(backend.windowId()));
}

TEST(ScreenDamage, WhatTheDisplayHoldsIsTheFrameDrawnWhole) {
    // Sizes with bars and without; the whole fight on the smaller ones, its first meetings on
    // the largest.
    const struct {
        int w, h, frames;
    } sizes[] = {{1280, 720, 900}, {844, 390, 900}, {1920, 1080, 300}};
    for (const auto& size : sizes) {
        const int w = size.w, h = size.h, most = size.frames;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        fivelanes::RunnerOptions o;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        // The marks' fight: freezes, a silence, a lock, horses meeting and scoring.
        o.scriptText =
            "seed 3\nmode two-players\nbuy A 暴风雨 1\nbuy B 影子凤凰 1\nbuy A 教官 2\n"
            "buy B 初级骑士 2\nbuy A 中级骑士 3\nbuy B 刽子手 3\nbuy A 灯笼圆盾 5\n"
            "buy B 飓风 5\nstart\n";
        bool ran = false;
        o.atEnd = [&](engine::World& world) {
            engine::Backend* headless = world.backend();
            engine::sdl::SdlBackend tested(Window(w, h)), whole(Window(w, h));
            world.SetBackend(&tested);
            tested.Redraw(world);
            whole.Redraw(world);  // both have drawn as many frames (copies are made alike)
            Pixels screen(SurfaceOf(tested));
            int partial = 0, frames = 0;
            const engine::Scene* match = world.activeScene();
            for (; frames < most; ++frames) {
                const long shown = tested.framesPresented();
                world.Step(1.0 / 60);
                // The end scene takes over after the frame is drawn: the fight is over.
                if (world.activeScene() != match) break;
                if (tested.framesPresented() == shown) {  // nothing changed
                    whole.Redraw(world);
                    continue;
                }
                const auto& damage = tested.scene().damage();
                const Pixels drawn(SurfaceOf(tested));
                if (damage.whole()) {
                    screen = drawn;
                } else {
                    ++partial;
                    for (const SDL_Rect& r : damage.rects()) screen.Take(drawn, r);
                }
                whole.Redraw(world);
                const Pixels expected(SurfaceOf(whole));
                const std::string atFrame = " at frame " + std::to_string(frames);
                ASSERT_EQ(screen.FirstDiff(expected), "") << "shown" << atFrame;
                ASSERT_EQ(drawn.FirstDiff(expected), "") << "in the window's surface" << atFrame;
            }
            world.SetBackend(headless);
            // Most frames of a fight change a small part of the board.
            EXPECT_GT(partial, frames / 2);
            ran = true;
        };
        std::ostringstream out;
        fivelanes::RunScript(o, out);
        ASSERT_TRUE(ran) << out.str();
    }
}

engine::render::Quad Square(float x, float y, float side, const void* handle) {
    engine::render::Quad q;
    q.kind = engine::render::Quad::Kind::Picture;
    q.handle = handle;
    q.corners[0] = {x, y + side};
    q.corners[1] = {x + side, y + side};
    q.corners[2] = {x + side, y};
    q.corners[3] = {x, y};
    return q;
}

TEST(ScreenDamage, OnlyWhatCameWentOrMovedIsSent) {
    using engine::sdl::ScreenDamage;
    const ScreenDamage::Mapping m{1, 1, 0, 0, 1920, 1080};
    int a = 0, b = 0, c = 0;  // three pictures
    std::vector<engine::render::Quad> before = {Square(0, 0, 100, &a), Square(500, 500, 50, &b),
                                                Square(1000, 200, 80, &c)};
    ScreenDamage damage;
    damage.Update(before, {}, m, false);
    EXPECT_TRUE(damage.whole()) << "the first frame";
    damage.Update(before, {}, m, false);
    EXPECT_FALSE(damage.whole());
    EXPECT_TRUE(damage.rects().empty()) << "nothing changed";

    // A quad put in between: only it is sent, the ones after it are matched past it.
    auto inserted = before;
    inserted.insert(inserted.begin() + 1, Square(1500, 900, 20, &a));
    damage.Update(inserted, {}, m, false);
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0].x, 1498);
    EXPECT_EQ(damage.rects()[0].w, 24);

    // A moved quad: where it was and where it is, joined when they are near.
    auto moved = inserted;
    moved[2] = Square(504, 500, 50, &b);
    damage.Update(moved, {}, m, false);
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0].x, 498);
    EXPECT_EQ(damage.rects()[0].w, 58);

    // A picture made since the last frame (a label's may reuse a freed address) counts as new.
    damage.Update(moved, {&c}, m, false);
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0].x, 998);

    // A stretched draw that reaches a changed part is taken in whole; one far away is not.
    damage.Update(moved, {}, m, false);
    moved[0] = Square(10, 0, 100, &a);
    damage.Update(moved, {}, m, false);
    damage.Cover({{100, 50, 300, 40}, {1200, 700, 50, 50}}, 3, 3);
    ASSERT_EQ(damage.rects().size(), 1u);
    const SDL_Rect r = damage.rects()[0];
    EXPECT_LE(r.x, 0);
    EXPECT_GE(r.x + r.w, 400 + 3);
    EXPECT_LT(r.x + r.w, 1200);

    // Most of the screen changed: sent whole.
    moved[0] = Square(0, 0, 1200, &a);
    damage.Update(moved, {}, m, false);
    EXPECT_TRUE(damage.whole());
}

}  // namespace
