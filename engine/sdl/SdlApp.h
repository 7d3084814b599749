#pragma once
// The game in a window: steps the world with the real clock, draws every frame, and idles at a
// low CPU cost (vsync, and a frame cap when vsync is not there). The clock stops while the window
// is hidden or minimised or the app is in the background, so no time passes for the game then.
// Closing the window or World::RequestQuit ends the loop; F11 toggles full screen.
#include <functional>

#include "engine/sdl/SdlBackend.h"

namespace engine::sdl {

struct AppOptions {
    SdlOptions window;
    double maxFps = 60;  // frame cap; 0 for none
};

class SdlApp {
  public:
    explicit SdlApp(AppOptions options = {});
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Runs frames until the window closes, the world asks to quit, or `maxFrames` (if >= 0)
    // have run. Returns the number of frames run.
    long Run(World& world, long maxFrames = -1);
    SdlBackend& backend() { return backend_; }
    // Called after every frame (measurements, scripted input).
    std::function<void(World&)> afterFrame;

  private:
    AppOptions options_;
    SdlBackend backend_;
};

}  // namespace engine::sdl
