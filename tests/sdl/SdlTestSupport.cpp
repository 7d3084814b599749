/*
 * Builds what the SDL tests draw and checks what came out. Small pictures are written as PNG files
 * and wrapped as textures, a camera and sprites are put in the scene, and finished frames are read
 * back pixel by pixel. ScreenOf goes through the main camera, so MakeCamera must have run before
 * it. Importing these helpers also selects the offscreen video and dummy audio drivers through the
 * environment, which has to happen before SDL starts those subsystems.
 */
#include "SdlTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/Camera.h"

namespace sdltest {
namespace {

// Every SDL test runs without a display and without a sound card.
const bool kDrivers = [] {
    // The final 1 overwrites a value already set, so a desktop driver named in the caller's
    // environment does not win.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

// `color` is a plain function pointer, so only lambdas without captures fit. It returns
// 0xAARRGGBB.
std::shared_ptr<const engine::Texture> WritePng(const std::string& name, int w, int h,
                                                Uint32 (*color)(int x, int y)) {
    (void)kDrivers;
    // One folder per test process: ctest runs the tests in parallel processes, and one must not
    // read a picture while another rewrites it.
    auto dir = std::filesystem::temp_directory_path() /
               ("fivelanes_sdl_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / (name + ".png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The pitch is in bytes and may exceed w * 4, hence the division to step in whole pixels. With
    // a pitch of 256, pixel (3, 2) is at index 2 * 64 + 3 = 131.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = color(x, y);
    if (IMG_SavePNG(s, file.string().c_str()) != 0) throw std::runtime_error(IMG_GetError());
    SDL_FreeSurface(s);
    // The file stays on disk, because the texture holds its path and size but no pixels.
    return FileTexture(name, file, w, h);
}

}  // namespace

// Nothing here opens the file: the size is taken on the caller's word, and a missing file goes
// unnoticed at this point.
std::shared_ptr<const engine::Texture> FileTexture(const std::string& name,
                                                   const std::filesystem::path& file, int width,
                                                   int height) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->file = file;
    tex->width = width;
    tex->height = height;
    return tex;
}

std::shared_ptr<const engine::Texture> HalvesTexture() {
    // Written on the first call and shared by later ones. Column 31 is the last red one and column
    // 32 the first blue.
    static auto tex = WritePng(
        "halves", 64, 32, [](int x, int) -> Uint32 { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; });
    return tex;
}

std::shared_ptr<const engine::Texture> WhiteTexture() {
    static auto tex = WritePng("white", 8, 8, [](int, int) -> Uint32 { return 0xFFFFFFFFu; });
    return tex;
}

engine::sdl::SdlOptions OffscreenWindow(int width, int height) {
    engine::sdl::SdlOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = width;
    o.height = height;
    return o;
}

engine::WorldConfig GameAssets() {
    engine::WorldConfig config;
    config.assetsRoot = FIVELANES_ASSETS_DIR;
    return config;
}

engine::GameObject* MakeCamera(engine::Rgba background) {
    auto* obj = engine::GameObject::Create("Main Camera");
    obj->transform()->SetPosition({0, 0, -10});
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->background = background;
    return obj;
}

engine::SpriteRenderer* MakeSprite(const std::string& name,
                                   std::shared_ptr<const engine::Texture> tex, float pixelsPerUnit,
                                   engine::Vec3 position) {
    auto* obj = engine::GameObject::Create(name);
    obj->transform()->SetPosition(position);
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    // Built before `tex` is moved from on the next line. The {0.5, 0.5} pivot puts the object's
    // position at the picture's middle.
    engine::Rect rect{0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
    sr->sprite = engine::Sprite::Create(std::move(tex), rect, {0.5f, 0.5f}, pixelsPerUnit);
    return sr;
}

// Screen points count y from the bottom and picture rows from the top, hence the flip: a point at
// screen y 640 lands in row 440. Fractions are cut off, and y 0 gives row 1080, one past the last.
Pixel ScreenOf(engine::Vec3 world) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(kH - s.y)};
}

// Drops the alpha byte: 0xFFFF0000 becomes {255, 0, 0}.
Rgb ColorAt(const engine::sdl::Picture& p, int x, int y) {
    std::uint32_t v = p.At(x, y);
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

// Each channel is held to the limit on its own and the limit is inclusive: with 24, a difference
// of 24 passes and 25 fails.
bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The area is clipped to `a` alone, so `b` must cover the same pixels. An empty or reversed area
// counts 0.
int CountDiff(const engine::sdl::Picture& a, const engine::sdl::Picture& b, int x0, int y0, int x1,
              int y1, int tol) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, a.width); ++x)
            if (!Near(ColorAt(a, x, y), ColorAt(b, x, y), tol)) ++n;
    return n;
}

}  // namespace sdltest
