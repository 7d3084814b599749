#pragma once
// Frames drawn off any window, for screenshots, tests and reviews: a software renderer drawing
// the logical 1920x1080 screen into memory (no display or video driver needed).
#include <filesystem>
#include <memory>

#include "engine/sdl/Picture.h"

struct SDL_Renderer;

namespace engine {
class World;
}

namespace engine::sdl {

class SceneRenderer;

// Keeps its pictures and label caches between frames, like a window does.
class OffscreenRenderer {
  public:
    // Throws FontError when no Chinese font is found, std::runtime_error when SDL fails.
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    Picture Render(World& world);
    SceneRenderer& scene();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The world's current frame: through its SdlBackend if it has one, else off screen.
Picture RenderPicture(World& world);
// RenderPicture saved as PNG; false (and an error in the log) when it cannot be written.
bool SaveScreenshot(World& world, const std::filesystem::path& file);

// Reads the renderer's current target, `w` x `h` pixels. Throws std::runtime_error on failure.
Picture ReadPicture(SDL_Renderer* renderer, int w, int h);

}  // namespace engine::sdl
