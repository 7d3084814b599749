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
    // Draws into a `width` x `height` picture, the logical screen letterboxed into it as a
    // window of that size shows it (labels laid out at that pixel density). Throws FontError
    // when no Chinese font is found, std::runtime_error when SDL fails.
    explicit OffscreenRenderer(int width = 1920, int height = 1080);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    Picture Render(World& world);
    SceneRenderer& scene();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The world's current frame: through its SdlBackend if it has one and the size is the logical
// screen's, else off screen at `width` x `height`.
Picture RenderPicture(World& world, int width = 1920, int height = 1080);
// RenderPicture saved as PNG; false (and an error in the log) when it cannot be written.
bool SaveScreenshot(World& world, const std::filesystem::path& file, int width = 1920,
                    int height = 1080);

// Reads the renderer's current target, `w` x `h` pixels. Throws std::runtime_error on failure.
Picture ReadPicture(SDL_Renderer* renderer, int w, int h);

}  // namespace engine::sdl
