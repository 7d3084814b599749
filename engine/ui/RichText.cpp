/*
 * Turns tagged label text into a flat list of runs, each with its size, colour, alignment and a
 * line-break flag. The parser scans once, gathering characters in a pending buffer; a recognised
 * tag or a line break flushes that buffer as a run in the style then in force. Open tags live on
 * one stack per attribute, and the top entry, or the label's default, applies. Stripping reuses
 * the same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

#include "engine/CharConv.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes above 127 become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr Rgba Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1};
}

struct NamedColor {
    std::string_view name;
    Rgba color;
};

constexpr std::array kNamedColors{
    NamedColor{"red", Hex(0xff0000)},       NamedColor{"green", Hex(0x00ff00)},
    NamedColor{"blue", Hex(0x0000ff)},      NamedColor{"yellow", Hex(0xffff00)},
    NamedColor{"white", Hex(0xffffff)},     NamedColor{"black", Hex(0x000000)},
    NamedColor{"orange", Hex(0xff8000)},    NamedColor{"purple", Hex(0xa020f0)},
    NamedColor{"grey", Hex(0x808080)},      NamedColor{"gray", Hex(0x808080)},
    NamedColor{"cyan", Hex(0x00ffff)},      NamedColor{"magenta", Hex(0xff00ff)},
    NamedColor{"lightblue", Hex(0xadd8e6)}, NamedColor{"brown", Hex(0xa52a2a)},
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Reads two characters unchecked, so the caller must pass at least two. "80" gives 128 / 255,
// about 0.5.
std::optional<float> HexByte(std::string_view s) {
    auto hi = HexDigit(s[0]), lo = HexDigit(s[1]);
    if (!hi || !lo) return std::nullopt;
    return static_cast<float>(*hi * 16 + *lo) / 255.0f;
}

// The sizes a <size> tag gives are held from a pixel to about a screen's height: beyond that a
// size is of no use to a label, and near the float limit the layout's sums overflow to infinity.
constexpr float kMinTagSize = 1;
constexpr float kMaxTagSize = 1000;

// "36" or "50%": the new size given the current one, held within the sizes a tag may give;
// nullopt when malformed or not positive.
std::optional<float> ParseSize(std::string_view value, float current) {
    bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    float n = 0;
    auto [end, ec] = engine::FromChars(value.data(), value.data() + value.size(), n);
    // The number must fill the whole value, so "12px" is refused; writing the test as !(n > 0)
    // refuses NaN as well as zero and negatives.
    if (ec != std::errc{} || end != value.data() + value.size() || !(n > 0)) return std::nullopt;
    // "50%" of 36 gives 18, while a plain "0.5" is raised to 1 by the clamp below.
    const float size = percent ? current * n / 100.0f : n;
    return std::clamp(size, kMinTagSize, kMaxTagSize);
}

std::optional<TextAlign> ParseAlign(std::string_view value) {
    std::string v = Lower(value);
    if (v == "left") return TextAlign::Left;
    if (v == "center") return TextAlign::Center;
    if (v == "right") return TextAlign::Right;
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    // Only a matching pair is removed, and the length test keeps a lone quote from serving as both
    // ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

class Parser {
  public:
    explicit Parser(float baseSize) : base_(baseSize) {}

    // Works byte by byte, which is fine for UTF-8 because '<' and '\n' never occur inside a
    // multi-byte character. The runs are moved out at the end, so a Parser serves for one text.
    std::vector<RichRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') {
                Flush(true);
                ++i;
            } else if (c == '<') {
                std::size_t len = TryTag(text.substr(i));
                if (len == 0) {
                    // Only the '<' is consumed, so a real tag later in the rejected stretch is
                    // still found: in "a <b <size=20>c" the size tag applies.
                    pending_ += '<';
                    ++i;
                } else {
                    i += len;
                }
            } else {
                pending_ += c;
                ++i;
            }
        }
        Flush(false);
        return std::move(runs_);
    }

  private:
    float Size() const { return sizes_.empty() ? base_ : sizes_.back(); }
    std::optional<Rgba> Color() const {
        return colors_.empty() ? std::nullopt : std::optional<Rgba>(colors_.back());
    }
    TextAlign Align() const { return aligns_.empty() ? TextAlign::Default : aligns_.back(); }

    // Ends the current run. A line break goes onto the line's last run; an empty line gets an
    // empty run of its own so that it keeps its height.
    void Flush(bool lineBreak) {
        // In "<size=20>a</size>\nb" the closing tag has already flushed "a", so the break is
        // marked on that run instead of adding an empty one. lineHasRuns_ being true guarantees
        // that runs_ isn't empty.
        if (pending_.empty()) {
            if (!lineBreak) return;
            if (lineHasRuns_) {
                runs_.back().lineBreakAfter = true;
                lineHasRuns_ = false;
                return;
            }
        }
        runs_.push_back({std::move(pending_), Size(), Color(), Align(), lineBreak});
        // A moved-from string has an unspecified value, so it is cleared before the next run is
        // gathered.
        pending_.clear();
        lineHasRuns_ = !lineBreak;
    }

    // Applies the tag at the start of `s`; returns its length, or 0 when it is not a tag this
    // parser knows (the caller then keeps it as text).
    std::size_t TryTag(std::string_view s) {
        // The search starts after the opening '<' and stops at a line break or another '<', so a
        // tag can't span either.
        std::size_t close = s.find_first_of(">\n<", 1);
        if (close == std::string_view::npos || s[close] != '>') return 0;
        std::string_view body = s.substr(1, close - 1);
        std::size_t len = close + 1;

        if (!body.empty() && body.front() == '/') {
            std::string name = Lower(body.substr(1));
            // A closing tag without an opening one is consumed, like a balanced one.
            if (name == "size") {
                Pop(sizes_);
            } else if (name == "color") {
                Pop(colors_);
            } else if (name == "align") {
                Pop(aligns_);
            } else {
                return 0;
            }
            return len;
        }

        auto eq = body.find('=');
        if (eq == std::string_view::npos) return 0;
        std::string name = Lower(body.substr(0, eq));
        std::string_view value = Unquote(body.substr(eq + 1));
        if (name == "size") {
            // Percentages refer to the label's size, not the enclosing tag's, so nesting doesn't
            // compound: with a base of 40, "50%" inside "50%" is still 20.
            auto v = ParseSize(value, base_);
            if (!v) return 0;
            // The value is checked before this flush, so a malformed tag doesn't split the run;
            // the flush precedes the push so that earlier text keeps the old style.
            Flush(false);
            sizes_.push_back(*v);
        } else if (name == "color") {
            auto v = ParseColor(value);
            if (!v) return 0;
            Flush(false);
            colors_.push_back(*v);
        } else if (name == "align") {
            auto v = ParseAlign(value);
            if (!v) return 0;
            Flush(false);
            aligns_.push_back(*v);
        } else {
            return 0;
        }
        return len;
    }

    template <typename T>
    void Pop(std::vector<T>& stack) {
        // With nothing to close there is no style change, so the text on both sides stays in one
        // run.
        if (stack.empty()) return;
        Flush(false);
        stack.pop_back();
    }

    float base_;
    std::string pending_;
    std::vector<RichRun> runs_;
    // Whether the current line already has a run in runs_ that can carry its line break.
    bool lineHasRuns_ = false;
    // Separate stacks let tags of different kinds overlap: "<size=20><color=red>a</size>b</color>"
    // leaves "b" red at the outer size.
    std::vector<float> sizes_;
    std::vector<Rgba> colors_;
    std::vector<TextAlign> aligns_;
};

}  // namespace

std::optional<Rgba> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is overwritten only by a fourth digit pair: "#ff000080" is red
        // with alpha 128 / 255.
        std::array<float, 4> ch{0, 0, 0, 1};
        for (std::size_t k = 0; k < hex.size() / 2; ++k) {
            auto b = HexByte(hex.substr(k * 2, 2));
            if (!b) return std::nullopt;
            ch[k] = *b;
        }
        return Rgba{ch[0], ch[1], ch[2], ch[3]};
    }
    std::string name = Lower(value);
    for (const auto& nc : kNamedColors)
        if (nc.name == name) return nc.color;
    return std::nullopt;
}

std::vector<RichRun> ParseRichText(std::string_view text, float baseSize) {
    return Parser(baseSize).Run(text);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The base size of 1 is arbitrary, since sizes are dropped here and don't affect which tags
    // are accepted.
    for (const RichRun& r : ParseRichText(text, 1)) {
        out += r.text;
        if (r.lineBreakAfter) out += '\n';
    }
    return out;
}

}  // namespace engine
