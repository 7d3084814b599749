#pragma once
// One font face for every pixel size (set before each use; the face's tables are loaded once),
// and the rasterising of a laid-out text block into one picture. The
// picture carries every fragment in its final colour; the label's alpha is left to
// the draw, so a fading label is never rasterised again.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>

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

    // The face set to a pixel size (rounded, at least 1), valid until the next call; nullptr if
    // it cannot be opened.
    TTF_Font* At(float size) const;
    // How often the face was opened or set to another size (for tests and benchmarks).
    long sizeChanges() const { return sizeChanges_; }
    // Faces open now: one at most, whatever sizes the labels ask for (a label that grows in an
    // animation asks for a new size every frame).
    std::size_t facesOpen() const { return face_ ? 1 : 0; }
    std::size_t maxFaces = 1;
    // Between frames; with one shared face there is nothing to close.
    void Trim() {}
    // The pixel size the face is set to now (0 before it is opened).
    int currentSize() const { return px_; }
    const FontChoice& choice() const { return choice_; }

    float Width(std::string_view utf8, float size) const override;
    float Ascent(float size) const override;
    float LineHeight(float size) const override;

  private:
    struct Metrics {
        float ascent = 0, lineSkip = 0;
    };
    const Metrics* MetricsAt(float size) const;

    FontChoice choice_;
    mutable TTF_Font* face_ = nullptr;
    mutable int px_ = 0;  // the size the face is set to
    mutable bool failed_ = false;
    mutable long sizeChanges_ = 0;
    mutable std::map<int, Metrics> metrics_;  // by pixel size
    static constexpr std::size_t kWidthsKept = 8192;
    mutable std::unordered_map<std::string, float> widths_;  // by pixel size and text
};

// A new ARGB surface the size of the block's bounds (at least 1x1) with every fragment drawn
// in its colour (the label's rgb where the fragment has none), or nullptr when out of memory.
SDL_Surface* RasteriseBlock(const FontSet& fonts, const TextBlock& block, Rgba labelColor);

}  // namespace engine::sdl
