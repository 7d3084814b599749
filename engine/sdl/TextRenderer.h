#pragma once
// Fonts by pixel size and the rasterising of a laid-out text block into one picture. The
// picture carries every fragment in its final colour; the label's alpha is left to
// the draw, so a fading label is never rasterised again. A label that grows or shrinks in an
// animation asks for a new pixel size every frame: the faces used longest ago are closed between
// frames, so that only a few stay open (each holds a few megabytes of the font's tables).
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>

#include "engine/render/TextLayout.h"
#include "engine/sdl/FontLocator.h"

namespace engine::sdl {

using render::LayoutBox;
using render::LayoutText;
using render::TextBlock;
using render::TextMeasure;

class FontSet : public TextMeasure {
  public:
    explicit FontSet(FontChoice choice);
    ~FontSet() override;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face at a pixel size (rounded, at least 1); nullptr if it cannot be opened. Valid
    // until the next Trim.
    TTF_Font* At(float size) const;
    // Between frames: closes the faces used longest ago while more than `maxFaces` are open,
    // never one used since the last Trim.
    void Trim();
    const FontChoice& choice() const { return choice_; }
    // Faces open now (one per pixel size in use).
    std::size_t facesOpen() const { return fonts_.size(); }
    std::size_t maxFaces = 12;

    float Width(std::string_view utf8, float size) const override;
    float Ascent(float size) const override;
    float LineHeight(float size) const override;

  private:
    struct Face {
        TTF_Font* font = nullptr;
        long lastUse = 0;
    };
    FontChoice choice_;
    mutable std::map<int, Face> fonts_;
    mutable long tick_ = 0;  // counts At calls
    long trimTick_ = 0;      // tick_ at the last Trim
};

// A new ARGB surface the size of the block's bounds (at least 1x1) with every fragment drawn
// in its colour (the label's rgb where the fragment has none), or nullptr when out of memory.
SDL_Surface* RasteriseBlock(const FontSet& fonts, const TextBlock& block, Rgba labelColor);

}  // namespace engine::sdl
