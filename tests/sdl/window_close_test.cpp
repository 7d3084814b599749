// The window closed while a scene loads: before the first frame, while a load runs over several
// frames, and from inside a scene's build. Each ends the run within a frame and the world, its
// half-loaded scene and the backend come down cleanly (the sanitizer build checks the teardown).
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "SdlTestSupport.h"
#include "app/BuildList.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlBackend.h"

namespace {

constexpr int kMenu = 0, kMatch = 1;

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void PushWindowClose(unsigned window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

TEST(WindowClose, ClosingWhileASceneLoadsEndsTheRunWithinAFrame) {
    struct Case {
        const char* name;
        // Sets the close up on a world showing the menu; returns the frames the run may take.
        std::function<long(engine::World&, engine::sdl::SdlApp&)> arrange;
    };
    const Case cases[] = {
        {"before the first frame",
         [](engine::World&, engine::sdl::SdlApp&) {
             PushQuit();
             return 1L;
         }},
        {"while a load runs over several frames",
         [](engine::World& world, engine::sdl::SdlApp& app) {
             auto op = world.RequestLoadAsync(kMatch);
             op->SetAllowSceneActivation(false);  // held at 90% as a confirming launcher does
             app.Run(world, 2);
             EXPECT_FALSE(op->isDone());
             PushWindowClose(app.backend().windowId());
             return 1L;
         }},
        {"from inside the scene's build",
         [](engine::World& world, engine::sdl::SdlApp&) {
             auto list = world.buildList();
             auto build = list[kMatch].build;
             list[kMatch].build = [build](engine::Scene& scene) {
                 PushQuit();  // the player closes the window while the match is being built
                 build(scene);
             };
             world.SetBuildList(list);
             world.RequestLoad(kMatch);
             return 2L;  // the frame that builds the scene, and the one that reads the close
         }},
    };
    for (const auto& k : cases) {
        engine::sdl::AppOptions options;
        options.window.offscreen = true;
        options.window.width = 640;
        options.window.height = 360;
        options.window.audio = false;
        options.maxFps = 0;
        engine::sdl::SdlApp app(options);
        {
            engine::World world(sdltest::GameAssets());
            world.SetBuildList(fivelanes::BuildList());
            world.SetBackend(&app.backend());
            world.LoadSceneNow(kMenu);
            const long allowed = k.arrange(world, app);
            EXPECT_LE(app.Run(world, 600), allowed) << k.name;
            EXPECT_TRUE(app.backend().closeRequested()) << k.name;
            world.SetBackend(nullptr);
        }
    }
}

}  // namespace
