// The rich-text tags of labels, and the layout of what they give: any text parses into runs of
// finite positive sizes and real colours, with every line break kept, and lays out in lines
// that hold all of its visible characters at finite positions.
// The input's first byte is the label's font size, its second the box's width; the rest is text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"

namespace {

// Half a size for ASCII, a whole size for a wider character; one line per size and a half.
class FixedMeasure : public engine::render::TextMeasure {
  public:
    float Width(std::string_view s, float size) const override {
        float w = 0;
        for (unsigned char c : s)
            if (c < 0x80 || c >= 0xC0) w += c < 0x80 ? size / 2 : size;
        return w;
    }
    float Ascent(float size) const override { return size * 0.8f; }
    float LineHeight(float size) const override { return size * 1.5f; }
};

bool Finite(float v) {
    return std::isfinite(v);
}

// The text without the spaces a line may drop at its ends (ASCII blanks and the ideographic
// space U+3000).
std::string Visible(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') out += c;
    for (std::size_t at; (at = out.find("\xE3\x80\x80")) != std::string::npos;) out.erase(at, 3);
    return out;
}

// Bytes outside printable ASCII as \xNN.
std::string Escaped(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const float base = 1.0f + data[0];
    engine::render::LayoutBox box;
    box.width = 4.0f * data[1];
    box.height = 200;
    const std::string_view text = fuzz::Text(data + 2, size - 2);

    const auto runs = engine::ParseRichText(text, base);
    std::string stripped;
    long breaks = 0;
    for (const engine::RichRun& r : runs) {
        FUZZ_CHECK(r.text.find('\n') == std::string::npos, "a line break inside a run");
        FUZZ_CHECK(Finite(r.size) && r.size > 0, "a run of size %g", static_cast<double>(r.size));
        if (r.color)
            for (float ch : {r.color->r, r.color->g, r.color->b, r.color->a})
                FUZZ_CHECK(ch >= 0 && ch <= 1, "a colour channel of %g", static_cast<double>(ch));
        stripped += r.text;
        if (r.lineBreakAfter) {
            stripped += '\n';
            ++breaks;
        }
    }
    FUZZ_CHECK(breaks == std::count(text.begin(), text.end(), '\n'), "%ld line breaks of %ld",
               breaks, static_cast<long>(std::count(text.begin(), text.end(), '\n')));
    FUZZ_CHECK(stripped.size() <= text.size(), "the runs hold more text than the input");
    FUZZ_CHECK(stripped == engine::StripRichText(text), "stripping disagrees with the runs");
    if (text.find('<') == std::string_view::npos)
        FUZZ_CHECK(stripped == text, "a text without tags changed");

    for (bool wrap : {false, true}) {
        box.wrap = wrap;
        const auto block = engine::render::LayoutText(runs, box, FixedMeasure{});
        std::string laid;
        for (const auto& line : block.lines) {
            FUZZ_CHECK(
                Finite(line.x) && Finite(line.width) && Finite(line.top) && Finite(line.height),
                "a line at a position that is no number");
            for (const auto& f : line.fragments) {
                FUZZ_CHECK(Finite(f.x) && Finite(f.width) && Finite(f.baseline) && Finite(f.ascent),
                           "a fragment at a position that is no number");
                laid += f.text;
            }
        }
        FUZZ_CHECK(Visible(laid) == Visible(stripped),
                   "the layout lost or added characters (wrap %d):\n  laid:   %s\n  parsed: %s",
                   wrap, Escaped(laid).c_str(), Escaped(stripped).c_str());
    }
    return 0;
}
