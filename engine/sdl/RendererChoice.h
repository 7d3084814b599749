#pragma once
// Choosing the window's renderer. A GPU's renderer is the fast one; but where the only OpenGL is
// a software rasteriser (Mesa's llvmpipe on a machine without a GPU, a virtual display), SDL's
// own software renderer draws the game's 2D frames several times faster, starts without the
// tens of milliseconds a software GL context costs, and keeps that driver's memory out.
#include <SDL.h>

#include <string>
#include <string_view>

namespace engine::sdl {

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasteriser.
bool IsSoftwareGl(std::string_view glRenderer);

// Whether this machine shows any GPU device (Linux: /dev/dri, /dev/nvidia0). Elsewhere true: the
// accelerated renderer is tried and its name checked.
bool HasGpuDevice();

struct RendererRequest {
    bool software = false;  // SDL's software renderer only (offscreen, reproducible pictures)
    bool vsync = false;
};

// Creates the renderer for `window`: the software one when asked, when SDL_RENDER_DRIVER does
// not choose another and no GPU is there, or when the accelerated one turns out to run on a
// software GL; else the accelerated one, falling back to software if it cannot be created.
// `why` (if given) says how the choice was made. nullptr when no renderer can be created.
SDL_Renderer* CreateRenderer(SDL_Window* window, const RendererRequest& request,
                             std::string* why = nullptr);

}  // namespace engine::sdl
