/*
 * Picks between an accelerated SDL renderer and the software one, going from the cheapest test to
 * the dearest. An explicit request or a missing GPU device settles it before any accelerated
 * renderer is made. Otherwise one is created, and its OpenGL name is read to see whether a
 * software rasteriser stands behind it. Every way to the software renderer ends in the same
 * helper, and the reason is written before that helper runs, so it is there even when the result
 * is nullptr.
 */
#include "engine/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine::sdl {
namespace {

constexpr Uint32 kTarget = SDL_RENDERER_TARGETTEXTURE;

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// may hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// GL_RENDERER of the current context of an OpenGL renderer; empty for any other renderer.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    // The prefix also takes in SDL's "opengles" and "opengles2" drivers.
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* Software(SDL_Window* window) {
    // The software renderer's frames go to the window as they are; without this SDL would show
    // them through a GL texture of its own, paying for a GL context after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | kTarget);
}

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

bool IsSoftwareGl(std::string_view glRenderer) {
    const std::string name = Lower(glRenderer);
    // Entries must be lower case, as they are sought in the lowered name: "LLVMpipe (256 bits)"
    // matches "llvmpipe". An empty name matches none.
    static constexpr std::string_view kSoftware[] = {"llvmpipe",
                                                     "softpipe",
                                                     "swrast",
                                                     "software rasterizer",
                                                     "swiftshader",
                                                     "gdi generic",
                                                     "microsoft basic render"};
    return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

bool HasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    // If the directory cannot be opened, ec takes the error and the loop runs zero times. "card0"
    // and "renderD128" count, "by-path" does not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

SDL_Renderer* CreateRenderer(SDL_Window* window, const RendererRequest& request, std::string* why) {
    if (request.software) {
        Say(why, "software renderer as asked");
        return Software(window);
    }
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // An empty hint counts as unset. A chosen driver skips both the device test and the software
    // GL test, but not the fallback when creation fails.
    const bool chosen = driver && *driver;
    if (!chosen && !HasGpuDevice()) {
        Say(why, "software renderer: no GPU device");
        return Software(window);
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | kTarget;
    if (request.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        Say(why, std::string("software renderer: no accelerated one (") + SDL_GetError() + ")");
        return Software(window);
    }
    const std::string gl = GlRendererName(renderer);
    if (!chosen && IsSoftwareGl(gl)) {
        // A window can have only one renderer, so this one must go before the software one is
        // created.
        SDL_DestroyRenderer(renderer);
        Say(why, "software renderer: OpenGL is a software rasteriser (" + gl + ")");
        return Software(window);
    }
    Say(why, gl.empty() ? "accelerated renderer" : "accelerated renderer on " + gl);
    return renderer;
}

}  // namespace engine::sdl
