#pragma once
// Upright plain rectangles for SDL's software renderer, drawn as pictures of their colour. The
// renderer draws a plain quad as two triangles, each through a temporary surface the size of the
// whole rectangle that is filled and then blended: twice the blending and two allocations. A
// picture of the colour (alpha included) blitted over exactly the pixels the triangles cover
// gives the same pixels at a third of the cost. The pictures are kept while they are drawn.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace engine::sdl {

class PlainFills {
  public:
    explicit PlainFills(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PlainFills();
    PlainFills(const PlainFills&) = delete;
    PlainFills& operator=(const PlainFills&) = delete;

    // Draws the rectangle from (x0, y0) to (x1, y1) in logical pixels, under the renderer's
    // scale (sx, sy), in `color`; false (nothing drawn) when it cannot: then draw it as geometry.
    bool Draw(float x0, float y0, float x1, float y1, SDL_Color color, float sx, float sy);
    // The same as a picture and where to copy it (drawn 1:1, whole); false when it cannot.
    bool Plan(float x0, float y0, float x1, float y1, SDL_Color color, float sx, float sy,
              SDL_Texture*& texture, SDL_FRect& dst);
    // After each drawn frame: gives back the pictures not drawn in the last few frames.
    void FrameDrawn();
    std::size_t size() const { return fills_.size(); }

    static constexpr long kIdleFrames = 3;

  private:
    struct Fill {
        SDL_Texture* texture = nullptr;
        long lastFrame = 0;
    };
    SDL_Renderer* renderer_;
    std::map<std::tuple<int, int, std::uint32_t>, Fill> fills_;  // by width, height, colour
    long frames_ = 0;
};

}  // namespace engine::sdl
