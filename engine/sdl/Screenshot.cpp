/*
 * Turns a world's frame into pixels in memory and then into a PNG. SaveScreenshot gets the pixels
 * from RenderPicture and hands them to SavePng. RenderPicture lets the world's own SdlBackend
 * capture the frame when the size matches the logical screen, and otherwise builds an
 * OffscreenRenderer for that one picture. Drawing problems travel as exceptions and writing
 * problems as an error string; SaveScreenshot folds both into one log line and a false result.
 */
#include "engine/sdl/Screenshot.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlLibraries.h"

namespace engine::sdl {
namespace {
constexpr int kLogicalW = static_cast<int>(kScreenWidth);
constexpr int kLogicalH = static_cast<int>(kScreenHeight);

// The font search asks fontconfig and opens faces; once per run is enough.
const FontChoice& DefaultFont() {
    // A search that throws leaves the static unset, so the next call searches again.
    static const FontChoice font = FindChineseFont();
    return font;
}
}  // namespace

// The null rectangle asks for the whole target while the buffer is sized from w and h alone, so
// the caller must pass the target's own size.
Picture ReadPicture(SDL_Renderer* renderer, int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels.data(), w * 4) !=
        0)
        throw std::runtime_error(std::string("cannot read the drawn frame: ") + SDL_GetError());
    return p;
}

bool SavePng(const Picture& picture, const std::filesystem::path& file, std::string* error) {
    SdlLibraries libs;
    // The surface borrows the picture's pixels without copying them, so the picture must outlive
    // it; SDL_FreeSurface later frees only the surface and leaves the pixels to the vector.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

// Teardown runs against the order of creation: the scene goes before the renderer it was built on,
// and the renderer before the surface it draws into. libs is a member, so it is released only
// after this destructor's body. The null checks matter when the OffscreenRenderer constructor
// throws halfway.
struct OffscreenRenderer::Impl {
    SdlLibraries libs;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    int width = kLogicalW, height = kLogicalH;
    ~Impl() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    // Looked up before the size check, so a missing font is reported first even for a bad size.
    const FontChoice& font = DefaultFont();
    if (width <= 0 || height <= 0)
        throw std::runtime_error("cannot make a picture of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels");
    impl_->width = width;
    impl_->height = height;
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface)
        throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer)
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    // Another size shows the logical screen letterboxed, as a window of that size does.
    if (width != kLogicalW || height != kLogicalH)
        SDL_RenderSetLogicalSize(impl_->renderer, kLogicalW, kLogicalH);
    impl_->scene = std::make_unique<SceneRenderer>(impl_->renderer, font);
}

OffscreenRenderer::~OffscreenRenderer() = default;

Picture OffscreenRenderer::Render(World& world) {
    impl_->scene->Draw(world);
    // Straight from the surface: a letterboxed renderer reads back only its viewport.
    Picture p;
    p.width = impl_->width;
    p.height = impl_->height;
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    SDL_Surface* s = impl_->surface;
    // Copied row by row because the surface's pitch may be larger than the packed row of a
    // Picture. At width 1000 each row copies 4000 bytes; the target advances 1000 pixels, the
    // source advances by the pitch.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(
            p.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width),
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
            static_cast<std::size_t>(p.width) * 4);
    return p;
}

SceneRenderer& OffscreenRenderer::scene() {
    return *impl_->scene;
}

Picture RenderPicture(World& world, int width, int height) {
    const bool logical = width == kLogicalW && height == kLogicalH;
    // A world without a backend, or with another kind, gives null here and falls through to the
    // off-screen path.
    if (auto* backend = dynamic_cast<SdlBackend*>(world.backend()); backend && logical)
        return backend->Capture(world);
    OffscreenRenderer offscreen(width, height);
    return offscreen.Render(world);
}

bool SaveScreenshot(World& world, const std::filesystem::path& file, int width, int height) {
    std::string error;
    try {
        // A false result leaves its reason in error and drops to the log call below, just as the
        // catch does.
        if (SavePng(RenderPicture(world, width, height), file, &error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error("cannot save the screenshot {0}: {1}", file.string(), error);
    return false;
}

}  // namespace engine::sdl
