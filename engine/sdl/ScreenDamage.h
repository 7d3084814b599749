#pragma once
// Which parts of the window a frame changed, so that only those are handed to the display. The
// software renderer draws every frame whole into the window's surface; sending the whole
// surface to an X server costs more than drawing it (about 2 ms for 1280x720, far more when the
// machine is busy), while a fight changes a tenth of it.
//
// The frame's quads are matched in drawing order with those of the frame on screen (alike in
// picture, corners, part of the picture and colour); the boxes of the quads left unmatched, on
// either side, changed. A pixel outside every such box is covered by the same quads in the same
// order as before, so it shows what it showed. A label picture made since
// the last frame may have a freed one's address: its quads count as changed.
#include <SDL.h>

#include <vector>

#include "engine/render/DrawList.h"

namespace engine::sdl {

class ScreenDamage {
  public:
    // Output pixel = (logical pixel + offset) * scale, in an output of width x height pixels.
    struct Mapping {
        float scaleX = 1, scaleY = 1;
        float offsetX = 0, offsetY = 0;
        int width = 0, height = 0;
        bool operator==(const Mapping&) const = default;
    };

    // Takes `quads` as the frame now drawn. `fresh` lists pictures made since the last call.
    // With `whole` (or a new mapping, or no frame before) everything counts as changed.
    void Update(const std::vector<render::Quad>& quads, const std::vector<const void*>& fresh,
                const Mapping& mapping, bool whole);
    // Grows the rectangles until each of `inexact` (boxes of draws that a clip would change,
    // such as stretched pictures) that reaches one (within `reach` pixels) lies `inside` pixels
    // inside one: such a draw is then either not redrawn or redrawn whole.
    void Cover(const std::vector<SDL_Rect>& inexact, int reach, int inside);
    void SetWhole() {
        whole_ = true;
        rects_.clear();
    }
    // The output pixels a quad may touch (empty when it is off the output).
    static SDL_Rect Box(const render::Quad& q, const Mapping& m);

    // Everything changed (or so much that one update of the whole output is cheaper).
    bool whole() const { return whole_; }
    // The changed rectangles in output pixels, apart and inside the output, when not whole();
    // empty when nothing on screen changed.
    const std::vector<SDL_Rect>& rects() const { return rects_; }

    // Rectangles closer than this are sent as one; past kMaxRects the bounding box is sent, and
    // past kWholeShare of the output the whole output.
    static constexpr int kJoinGap = 8;
    static constexpr std::size_t kMaxRects = 24;
    static constexpr double kWholeShare = 0.6;
    // How far ahead a quad that came or went is looked past.
    static constexpr std::size_t kLookAhead = 16;

  private:
    void Add(const render::Quad& q);
    void Join();

    std::vector<render::Quad> shown_;
    Mapping mapping_;
    bool any_ = false;
    bool whole_ = true;
    std::vector<SDL_Rect> rects_;
};

}  // namespace engine::sdl
