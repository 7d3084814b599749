/*
 * Breaks rich-text runs into positioned lines. LayoutText takes the runs one paragraph at a time,
 * has Tokenize cut them into words, single characters and spaces, and measures each token. Tokens
 * that must stay together form units, which go greedily into a LineBuilder; it closes a line on a
 * wrap or at the paragraph's end and records that line's alignment. Only when every line is known
 * does a second pass turn line-relative positions into positions in the rectangle, because
 * vertical placement needs the total height.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine::render {
namespace {

enum class Kind { Word, Cjk, Space };

// `run` is an index into the caller's runs and gives the size, colour and alignment. Tokenize
// leaves `width` at 0; LayoutText fills it in before any line is built.
struct Token {
    std::size_t run;
    std::string text;
    Kind kind;
    float width = 0;
    bool breakBefore = true;  // a line may end just before this token
};

// One code point from the front of `s`; malformed bytes count as one character each.
char32_t NextCodePoint(std::string_view s, std::size_t& len) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    // Reads the first byte unchecked, so `s` must not be empty; the callers loop only while text
    // is left. The lead byte gives the length: 0xE4 has the high bits 1110, so three bytes.
    std::size_t need = c < 0x80           ? 1
                       : (c >> 5) == 0x6  ? 2
                       : (c >> 4) == 0xE  ? 3
                       : (c >> 3) == 0x1E ? 4
                                          : 0;
    if (need == 0 || need > s.size()) {
        // Consuming a single byte lets decoding pick up again at the next one, and every call
        // moves forward, so the callers' loops end. The replacement value only steers
        // classification; the original byte stays in the text.
        len = 1;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte; each following byte adds six. E4 B8 AD goes 0x4,
    // 0x138, 0x4E2D.
    char32_t cp = need == 1 ? c : need == 2 ? (c & 0x1F) : need == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t i = 1; i < need; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            len = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // An overlong form ("\xC0\xA0" for a space), a surrogate or a value beyond Unicode is as
    // malformed as a stray byte: it must not read as the character it imitates.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by sequence length, so its first entry is just filler.
    if (cp < kLeast[need] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        len = 1;
        return 0xFFFD;
    }
    len = need;
    return cp;
}

// Also takes in Hangul syllables and the full-width forms, so lines may break between those too.
// Curly quotes and the ellipsis fall outside these ranges and count as word characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Must not start a line.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"，。、；：！？）」』】》〉〕”’…—～·,.;:!?)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Must not end a line.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【《〈〔“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Splits the runs of one paragraph into tokens: a word, one Chinese character, or spaces.
std::vector<Token> Tokenize(const std::vector<RichRun>& runs, std::size_t first, std::size_t last) {
    // "ab (c)" gives "ab", " ", "(", "c", ")". The last three are separate tokens, but "c" and ")"
    // may not start a line, so LayoutText keeps them with the bracket.
    std::vector<Token> out;
    // Carried across runs, so an opening bracket still holds on to the next character when the
    // style changes between them.
    char32_t prevCp = 0;
    for (std::size_t r = first; r < last; ++r) {
        std::string_view s = runs[r].text;
        while (!s.empty()) {
            std::size_t len = 0;
            char32_t cp = NextCodePoint(s, len);
            // Spaces are tested first because the ideographic space 0x3000 also lies inside the
            // CJK range.
            Kind kind = IsSpace(cp) ? Kind::Space : IsCjk(cp) ? Kind::Cjk : Kind::Word;
            // A token stays within one run, since it is measured at that run's size. Closing
            // characters, and whatever follows an opening one, start a new token so that
            // breakBefore can be set for them.
            bool extend = !out.empty() && out.back().run == r && kind != Kind::Cjk &&
                          out.back().kind == kind && !IsClosing(cp) && !IsOpening(prevCp);
            if (extend) {
                out.back().text.append(s.substr(0, len));
            } else {
                Token t{r, std::string(s.substr(0, len)), kind};
                if (!out.empty()) {
                    const Token& p = out.back();
                    // A space on either side outranks the punctuation rules. Two word tokens side
                    // by side, such as a word whose colour changes halfway, fall through to the
                    // last case and stay joined.
                    if (kind == Kind::Space || p.kind == Kind::Space)
                        t.breakBefore = true;
                    else if (IsClosing(cp) || IsOpening(prevCp))
                        t.breakBefore = false;
                    else
                        t.breakBefore = kind == Kind::Cjk || p.kind == Kind::Cjk;
                }
                out.push_back(std::move(t));
            }
            prevCp = cp;
            s.remove_prefix(len);
        }
    }
    return out;
}

// Collects the tokens of one line at a time and is reused for the whole text. It holds references
// to the runs and the measure, so both must outlive it. Each End appends one line to `out` and one
// entry to `aligns_`, so a single output list must be used throughout for the indices to match.
class LineBuilder {
  public:
    LineBuilder(const std::vector<RichRun>& runs, const TextMeasure& m) : runs_(runs), m_(m) {}

    void Add(const Token& t) {
        if (tokens_.empty() && t.kind == Kind::Space && wrapped_) return;  // no indent after a wrap
        tokens_.push_back(t);
        x_ += t.width;
    }
    float x() const { return x_; }
    // Guards every wrap: a line holding nothing but spaces is not ended, so an item too wide for
    // the box is still placed instead of producing blank lines for ever.
    bool hasInk() const {
        return std::any_of(tokens_.begin(), tokens_.end(),
                           [](const Token& t) { return t.kind != Kind::Space; });
    }
    // Ends the line; `emptySize` is the height of a line without text.
    void End(std::vector<LaidLine>& out, float emptySize, bool byWrap) {
        while (!tokens_.empty() && tokens_.back().kind == Kind::Space) tokens_.pop_back();
        LaidLine line;
        float ascent = 0, height = 0;
        for (const Token& t : tokens_) {
            // Tokens of one run merge into one fragment. lastRun_ survives from the previous line,
            // so the empty test is needed to open a fragment when a run continues after a wrap.
            if (line.fragments.empty() || lastRun_ != t.run) {
                const RichRun& run = runs_[t.run];
                line.fragments.push_back({"", run.size, run.color});
                lastRun_ = t.run;
            }
            line.fragments.back().text += t.text;
        }
        float x = 0;
        for (auto& f : line.fragments) {
            f.x = x;
            // Measured again as joined text, so the final width comes from the whole fragment and
            // not from the sum of token widths in x_.
            f.width = m_.Width(f.text, f.size);
            f.ascent = m_.Ascent(f.size);
            x += f.width;
            // The largest ascent sets the common baseline, so small text sits on the same line as
            // large text beside it.
            ascent = std::max(ascent, f.ascent);
            height = std::max(height, m_.LineHeight(f.size));
        }
        if (line.fragments.empty()) {
            ascent = m_.Ascent(emptySize);
            height = m_.LineHeight(emptySize);
        }
        line.width = x;
        line.height = height;
        line.top = ascent;  // the baseline offset until the block is placed
        aligns_.push_back(align_);
        out.push_back(std::move(line));
        tokens_.clear();
        x_ = 0;
        wrapped_ = byWrap;
        align_ = TextAlign::Default;
    }
    // The first alignment other than Default wins for the line; later ones are ignored until End
    // resets it.
    void NoteAlign(TextAlign a) {
        if (align_ == TextAlign::Default) align_ = a;
    }
    const std::vector<TextAlign>& aligns() const { return aligns_; }

  private:
    const std::vector<RichRun>& runs_;
    const TextMeasure& m_;
    std::vector<Token> tokens_;
    float x_ = 0;
    bool wrapped_ = false;
    std::size_t lastRun_ = std::numeric_limits<std::size_t>::max();
    TextAlign align_ = TextAlign::Default;
    std::vector<TextAlign> aligns_;
};

TextAlign Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

// 0 top, 0.5 middle, 1 bottom.
float Vertical(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1;
        default:
            return 0.5f;
    }
}

}  // namespace

TextBlock LayoutText(const std::vector<RichRun>& runs, const LayoutBox& box,
                     const TextMeasure& measure) {
    // Tolerance in output pixels, so that small rounding errors in summed widths do not wrap text
    // that just fits.
    constexpr float kSlack = 0.01f;
    TextBlock block;
    LineBuilder line(runs, measure);
    std::size_t first = 0;
    while (first < runs.size()) {
        std::size_t last = first;
        while (last < runs.size() && !runs[last].lineBreakAfter) ++last;
        const bool hasBreak = last < runs.size();
        if (hasBreak) ++last;  // the run carrying the break belongs to this paragraph

        auto tokens = Tokenize(runs, first, last);
        // Widths must be set before the units are formed, because the wrap test adds them up.
        for (auto& t : tokens) t.width = measure.Width(t.text, runs[t.run].size);

        // Glue tokens that may not be parted into units, then fill lines greedily.
        std::size_t i = 0;
        while (i < tokens.size()) {
            std::size_t j = i + 1;
            while (j < tokens.size() && !tokens[j].breakBefore) ++j;
            float w = 0;
            for (std::size_t k = i; k < j; ++k) w += tokens[k].width;
            const bool space = tokens[i].kind == Kind::Space;
            // In a box 100 wide, a unit of 30 at x 80 would reach 110, so the line ends first and
            // the unit starts the next one.
            if (box.wrap && line.x() + w > box.width + kSlack && line.hasInk()) {
                line.End(block.lines, runs[tokens[i].run].size, true);
                if (space) {  // the line breaks at these spaces; they vanish
                    i = j;
                    continue;
                }
            }
            // Comes after the possible wrap, since End clears the alignment and the unit belongs
            // to the new line.
            line.NoteAlign(runs[tokens[i].run].align);
            // The test above has already ended a line with ink, so the pieces start on a new line
            // or after leading spaces. Each piece is placed on its own, and the joins between
            // tokens no longer count here.
            if (box.wrap && w > box.width + kSlack && !space) {
                // A word wider than the whole line is broken between its characters.
                for (std::size_t k = i; k < j; ++k) {
                    std::string_view s = tokens[k].text;
                    while (!s.empty()) {
                        std::size_t len = 0;
                        NextCodePoint(s, len);
                        Token piece = tokens[k];
                        piece.text = std::string(s.substr(0, len));
                        piece.width = measure.Width(piece.text, runs[piece.run].size);
                        if (line.x() + piece.width > box.width + kSlack && line.hasInk())
                            line.End(block.lines, runs[piece.run].size, true);
                        line.Add(piece);
                        s.remove_prefix(len);
                    }
                }
            } else {
                for (std::size_t k = i; k < j; ++k) line.Add(tokens[k]);
            }
            i = j;
        }
        // Matters when the paragraph gave no tokens, as with an empty run that only carries a
        // break; the blank line then still gets an alignment.
        if (first < last) line.NoteAlign(runs[first].align);
        // Runs for every paragraph, so a blank one yields an empty line as high as its last run's
        // size. Passing false lets the next paragraph keep its leading spaces.
        line.End(block.lines, runs[last - 1].size, false);
        first = last;
    }

    // Place the lines: the block by the vertical anchor, each line by its alignment.
    float total = 0;
    for (const auto& l : block.lines) total += l.height;
    // A block 40 high in a box of 100 starts at 0, 30 or 60. One that is too high gives a negative
    // start for middle and bottom, so it sticks out at the top.
    float y = (box.height - total) * Vertical(box.alignment);
    const TextAlign labelAlign = Horizontal(box.alignment);
    bool firstLine = true;
    for (std::size_t n = 0; n < block.lines.size(); ++n) {
        LaidLine& l = block.lines[n];
        TextAlign a = line.aligns()[n] == TextAlign::Default ? labelAlign : line.aligns()[n];
        l.x = a == TextAlign::Left    ? 0
              : a == TextAlign::Right ? box.width - l.width
                                      : (box.width - l.width) / 2;
        // Must be read before `top` is overwritten, as End parked the baseline offset there.
        float ascent = l.top;
        l.top = y;
        for (auto& f : l.fragments) {
            f.x += l.x;
            f.baseline = y + ascent;
        }
        Rect r{l.x, l.top, l.width, l.height};
        // The first line sets the bounds outright; a union with the initial empty rectangle would
        // stretch them to the origin.
        if (firstLine) {
            block.bounds = r;
            firstLine = false;
        } else {
            float x0 = std::min(block.bounds.x, r.x), y0 = std::min(block.bounds.y, r.y);
            float x1 = std::max(block.bounds.xMax(), r.xMax()),
                  y1 = std::max(block.bounds.yMax(), r.yMax());
            block.bounds = {x0, y0, x1 - x0, y1 - y0};
        }
        y += l.height;
    }
    return block;
}

}  // namespace engine::render
