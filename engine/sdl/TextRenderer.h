#pragma once
// Fonts by pixel size and the rasterising of a laid-out text block into one picture. The
// picture carries every fragment in its final colour; the label's alpha is left to
// the draw, so a fading label is never rasterised again.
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

    // The face at a pixel size (rounded, at least 1); nullptr if it cannot be opened.
    TTF_Font* At(float size) const;
    const FontChoice& choice() const { return choice_; }

    float Width(std::string_view utf8, float size) const override;
    float Ascent(float size) const override;
    float LineHeight(float size) const override;

  private:
    FontChoice choice_;
    mutable std::map<int, TTF_Font*> fonts_;
};

// A new ARGB surface the size of the block's bounds (at least 1x1) with every fragment drawn
// in its colour (the label's rgb where the fragment has none), or nullptr when out of memory.
SDL_Surface* RasteriseBlock(const FontSet& fonts, const TextBlock& block, Rgba labelColor);

}  // namespace engine::sdl
