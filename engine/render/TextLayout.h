#pragma once
// Lays rich-text runs out in lines inside a label's rectangle: wrapping (between words, and
// between any two Chinese characters, keeping closing punctuation off the start of a line),
// line breaks, mixed sizes on one baseline, the label's alignment and per-line <align>.
// Works in output pixels with y pointing down from the rectangle's top-left corner. Measuring
// is left to the caller, so the layout itself needs no font.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::render {

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual float Width(std::string_view utf8, float size) const = 0;
    virtual float Ascent(float size) const = 0;
    virtual float LineHeight(float size) const = 0;
};

struct LaidFragment {
    std::string text;
    float size = 0;
    std::optional<Rgba> color;  // none: the label's colour
    float x = 0;                // left edge, from the rectangle's left
    float width = 0;
    float baseline = 0;  // from the rectangle's top
    float ascent = 0;    // of this fragment's size
};

struct LaidLine {
    std::vector<LaidFragment> fragments;
    float x = 0;  // left edge of the line's ink
    float width = 0;
    float top = 0;
    float height = 0;
};

struct TextBlock {
    std::vector<LaidLine> lines;
    Rect bounds;  // union of the lines, in the same coordinates (may leave the rectangle)
};

struct LayoutBox {
    float width = 0;
    float height = 0;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

TextBlock LayoutText(const std::vector<RichRun>& runs, const LayoutBox& box,
                     const TextMeasure& measure);

}  // namespace engine::render
