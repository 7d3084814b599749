#pragma once
// Parsing of the rich-text tags the game's labels use: <align=left|center|right>, <size=N>,
// <size=N%> (of the label's own size), <color=name|#rrggbb|#rrggbbaa> and their closing tags, and
// line breaks. Unknown or malformed tags are kept as plain text; a size tag's size is held within
// 1 to 1000 pixels.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TextAlign { Default, Left, Center, Right };

struct RichRun {
    std::string text;           // UTF-8, no line breaks inside
    float size = 0;             // absolute font size
    std::optional<Rgba> color;  // none: the label's colour
    TextAlign align = TextAlign::Default;
    bool lineBreakAfter = false;
    bool operator==(const RichRun&) const = default;
};

// Splits `text` into runs for a label of `baseSize`.
std::vector<RichRun> ParseRichText(std::string_view text, float baseSize);
// The text without tags (line breaks kept).
std::string StripRichText(std::string_view text);
std::optional<Rgba> ParseColor(std::string_view value);

}  // namespace engine
