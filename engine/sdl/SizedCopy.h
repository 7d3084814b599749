#pragma once
// A picture's pixels as the software renderer would put them on screen for one draw: the source
// rectangle stretched to the drawn size (the renderer's own linear stretch), and mirrored. Drawn
// as it is, such a copy is a plain unscaled blit and gives the very pixels the scaled draw gives;
// a mirrored one lands where the unmirrored picture would (the renderer's own mirrored copy
// misplaces pictures on a letterboxed output).
#include <SDL.h>

namespace engine::sdl {

// A new surface of `width` x `height` from `source`'s `rect`, mirrored as asked; nullptr (with
// SDL_GetError set) when it cannot be made. An unmirrored copy keeps the source's pixel format; a
// mirrored one is ARGB8888, the format the renderer mirrors in.
SDL_Surface* MakeSizedCopy(SDL_Surface* source, const SDL_Rect& rect, int width, int height,
                           bool mirrorX, bool mirrorY);

}  // namespace engine::sdl
