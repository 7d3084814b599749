#pragma once
// The game in a window: steps the world with the real clock, draws every frame, and idles at a
// low CPU cost (vsync, and a frame cap when vsync is not there). The clock stops while the window
// is hidden or minimised or the app is in the background, so no time passes for the game then.
// Closing the window or World::RequestQuit ends the loop; F11 toggles full screen.
#include <filesystem>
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
    // The last frame's work in seconds: stepping, drawing and showing it, not the wait after it.
    double lastFrameSeconds() const { return lastFrame_; }

  private:
    AppOptions options_;
    SdlBackend backend_;
    double lastFrame_ = 0;
};

// The game in a window, from the scene with build index `scene` until the window is closed, the
// game quits or `maxFrames` (if >= 0) have run; `afterFrame` (if set) sees the app after every
// frame. Throws what the backend throws (no display, no Chinese font, no such scene).
void RunWindow(World& world, int scene, AppOptions options = {}, long maxFrames = -1,
               const std::function<void(SdlApp&, World&)>& afterFrame = {});

// No display needed: loads the scene, runs `frames` frames of 1/fps seconds each through the
// window backend on SDL's offscreen driver (silent), and saves the last frame as a PNG. False
// (with an error in the log) when the picture cannot be written.
bool RunScreenshot(World& world, int scene, int frames, int fps, const std::filesystem::path& file,
                   int width = 1920, int height = 1080);

}  // namespace engine::sdl
