#pragma once
// Shared pieces of the SDL backend's tests: small pictures written on the fly, a camera, and
// ways to look at a drawn frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/sdl/Picture.h"
#include "engine/sdl/SdlBackend.h"

namespace sdltest {

// Logical screen size in pixels.
constexpr int kW = 1920;
constexpr int kH = 1080;

// A 64x32 picture, left half red and right half blue (shows mirroring and turning), and an
// 8x8 white one (takes any colour from its renderer).
std::shared_ptr<const engine::Texture> HalvesTexture();
std::shared_ptr<const engine::Texture> WhiteTexture();

// A picture of that name from any file, listed at width x height.
std::shared_ptr<const engine::Texture> FileTexture(const std::string& name,
                                                   const std::filesystem::path& file, int width,
                                                   int height);

// A window on the offscreen driver, width x height, without sound.
engine::sdl::SdlOptions OffscreenWindow(int width, int height);

// A world reading the game's own assets.
engine::WorldConfig GameAssets();

// The main camera at (0, 0, -10): 100 pixels a unit, world (0, 0) at the screen's centre.
engine::GameObject* MakeCamera(engine::Rgba background = {0.1f, 0.1f, 0.12f, 1});

// A sprite renderer of the whole texture on a new object.
engine::SpriteRenderer* MakeSprite(const std::string& name,
                                   std::shared_ptr<const engine::Texture> tex, float pixelsPerUnit,
                                   engine::Vec3 position);

// Where a world point lands in the picture (rows from the top).
struct Pixel {
    int x, y;
};
Pixel ScreenOf(engine::Vec3 world);

struct Rgb {
    int r, g, b;
};
Rgb ColorAt(const engine::sdl::Picture& p, int x, int yFromTop);
bool Near(Rgb a, Rgb b, int tolerance = 24);

// Pixels in [x0, x1) x [y0, y1) that differ between two pictures (by more than `tolerance` in a
// channel).
int CountDiff(const engine::sdl::Picture& a, const engine::sdl::Picture& b, int x0, int y0, int x1,
              int y1, int tolerance = 8);

}  // namespace sdltest
