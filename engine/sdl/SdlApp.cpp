/*
 * Runs a world either in a window against the real clock or off screen in fixed steps. Both entry
 * points install their backend before loading the scene, and BackendScope puts the world's earlier
 * backend back on the way out. The backend must outlive its scope, so it is declared first.
 */
#include "engine/sdl/SdlApp.h"

#include <SDL.h>

#include "engine/World.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudio.h"

namespace engine::sdl {

namespace {
// Gives the world its backend for a scope, also when the scope is left by an exception.
class BackendScope {
  public:
    // Scopes may nest: RunWindow installs the app's backend, then Run saves and restores that same
    // one.
    BackendScope(World& world, Backend* backend) : world_(world), previous_(world.backend()) {
        world.SetBackend(backend);
    }
    ~BackendScope() { world_.SetBackend(previous_); }
    BackendScope(const BackendScope&) = delete;
    BackendScope& operator=(const BackendScope&) = delete;

  private:
    World& world_;
    Backend* previous_;
};
}  // namespace

// backend_ reads the member options_, not the moved-from parameter, so options_ must stay declared
// before backend_.
SdlApp::SdlApp(AppOptions options) : options_(std::move(options)), backend_(options_.window) {}

long SdlApp::Run(World& world, long maxFrames) {
    BackendScope scope(world, &backend_);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double minFrame = options_.maxFps > 0 ? 1.0 / options_.maxFps : 0;
    Uint64 last = SDL_GetPerformanceCounter();
    bool wasPaused = false;
    long frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (backend_.paused()) {
            if (!wasPaused && backend_.audio()) backend_.audio()->PauseAll();
            wasPaused = true;
            backend_.WaitEvents(100);
            // The check at the loop's end is skipped while paused, so closing has to be noticed
            // here. Paused rounds do not count towards maxFrames.
            if (backend_.closeRequested()) break;
            continue;
        }
        if (wasPaused) {
            // The time spent away does not reach the game.
            wasPaused = false;
            last = SDL_GetPerformanceCounter();
            if (backend_.audio()) backend_.audio()->ResumeAll();
        }
        Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so dt includes the previous frame's work and its delay.
        double dt = static_cast<double>(start - last) / frequency;
        last = start;
        world.Step(dt);
        ++frames;
        lastFrame_ = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (afterFrame) afterFrame(world);
        if (world.quitRequested() || backend_.closeRequested()) break;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // Cut to whole milliseconds: at 60 fps, 5 ms of work leaves 11.67 ms and waits 11.
        if (spent < minFrame) SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000));
    }
    return frames;
}

void RunWindow(World& world, int scene, AppOptions options, long maxFrames,
               const std::function<void(SdlApp&, World&)>& afterFrame) {
    SdlApp app(std::move(options));
    BackendScope scope(world, &app.backend());
    world.LoadSceneNow(scene);
    if (afterFrame) app.afterFrame = [&](World& w) { afterFrame(app, w); };
    app.Run(world, maxFrames);
}

bool RunScreenshot(World& world, int scene, int frames, int fps, const std::filesystem::path& file,
                   int width, int height) {
    SdlOptions options;
    options.offscreen = true;
    options.width = 1920;
    options.height = 1080;
    SdlBackend backend(options);
    BackendScope scope(world, &backend);
    world.LoadSceneNow(scene);
    // fps must not be zero. 60 frames at 30 fps advance the game two seconds, however long they
    // take to run.
    for (int i = 0; i < frames; ++i) world.Step(1.0 / fps);
    return SaveScreenshot(world, file, width, height);
}

}  // namespace engine::sdl
