/*
 * Makes a copy of part of a picture at its drawn size: a plain blit when the size matches, a
 * linear stretch otherwise, then swaps pixels in place for mirroring. The caller owns the returned
 * surface.
 */
#include "engine/sdl/SizedCopy.h"

#include <algorithm>
#include <utility>

namespace engine::sdl {

SDL_Surface* MakeSizedCopy(SDL_Surface* source, const SDL_Rect& rect, int width, int height,
                           bool mirrorX, bool mirrorY) {
    if (!source || width <= 0 || height <= 0 || rect.w <= 0 || rect.h <= 0) {
        SDL_SetError("no picture to copy");
        return nullptr;
    }
    const Uint32 format = source->format->format;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!sized) return nullptr;
    SDL_Rect from = rect;
    int result;
    if (width == rect.w && height == rect.h) {
        // Unscaled: the renderer copies the rectangle as it is.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        // With blending off, the pixels and their alpha are copied unchanged instead of being
        // blended onto the empty surface.
        result = SDL_BlitSurface(source, &from, sized, nullptr);
    } else {
        result = SDL_SoftStretchLinear(source, &from, sized, nullptr);
    }
    if (result != 0) {
        SDL_FreeSurface(sized);
        return nullptr;
    }
    if (!mirrorX && !mirrorY) return sized;

    SDL_Surface* mirrored = sized;
    const bool scaled = width != rect.w || height != rect.h;
    if (scaled && format != SDL_PIXELFORMAT_ARGB8888) {
        mirrored = SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(sized);
        if (!mirrored) return nullptr;
    }
    SDL_LockSurface(mirrored);
    // The pitch is in bytes and may exceed the width, so the row is found in bytes before the cast
    // to pixels.
    auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(mirrored->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * mirrored->pitch);
    };
    if (mirrorX)
        for (int y = 0; y < height; ++y) std::reverse(row(y), row(y) + width);
    // Swaps rows from the outside in; with a height of 5, rows 0 and 4 then 1 and 3 change places,
    // and row 2 stays.
    if (mirrorY)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(row(y), row(y) + width, row(height - 1 - y));
    SDL_UnlockSurface(mirrored);
    return mirrored;
}

}  // namespace engine::sdl
