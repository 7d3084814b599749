// Line layout of rich text: wrapping, punctuation, breaks, alignment and baselines, measured
// with a fixed-width stand-in for a font (a Chinese character is `size` wide, others half).
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace {

using engine::TextAnchor;
using engine::render::LayoutBox;
using engine::render::LayoutText;
using engine::render::TextBlock;

class FixedMeasure : public engine::render::TextMeasure {
  public:
    float Width(std::string_view s, float size) const override {
        float w = 0;
        for (std::size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            // The lead byte alone gives the UTF-8 length, and nothing is validated. The overlong
            // pairs in the wrapping cases therefore count as one two-byte character of half width.
            std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Chinese punctuation takes three bytes as well, so it is as wide as a character.
            w += len >= 3 ? size : size / 2;
            i += len;
        }
        return w;
    }
    float Ascent(float size) const override { return size * 0.8f; }
    float LineHeight(float size) const override { return size; }
};

// The parsed runs and the measure are temporaries that end with this call, so the returned block
// must not refer to them.
TextBlock Lay(std::string_view text, LayoutBox box, float size = 20) {
    return LayoutText(engine::ParseRichText(text, size), box, FixedMeasure{});
}

// Joins the fragments of each line, since a colour change splits a line into several; the wrapping
// cases compare text alone.
std::vector<std::string> LineTexts(const TextBlock& b) {
    std::vector<std::string> out;
    for (const auto& l : b.lines) {
        std::string s;
        for (const auto& f : l.fragments) s += f.text;
        out.push_back(s);
    }
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    bool wrap;
    std::vector<std::string> lines;
};

TEST(TextLayout, WrapsChineseAnywhereWordsAtSpacesAndKeepsPunctuationOffLineStarts) {
    // Box 100 wide at size 20: five Chinese characters or ten Latin letters a line.
    const WrapCase cases[] = {
        {"chinese breaks between any two characters",
         "一二三四五六七",
         true,
         {"一二三四五", "六七"}},
        {"words break at spaces, which vanish", "aaa bbb ccc", true, {"aaa bbb", "ccc"}},
        {"a closing mark stays with the character before it",
         "一二三四五，六",
         true,
         {"一二三四", "五，六"}},
        {"an opening mark stays with the character after it",
         "一二三四「五",
         true,
         {"一二三四", "「五"}},
        {"a word longer than the line breaks inside",
         "abcdefghijklmno",
         true,
         {"abcdefghij", "klmno"}},
        {"latin within chinese breaks around the word",
         "一二三四abc五",
         true,
         {"一二三四", "abc五"}},
        {"a word across colour runs is not parted",
         "一二三四<color=red>ab</color>cd",
         true,
         {"一二三四", "abcd"}},
        {"line breaks and an empty line", "一\n\n二", true, {"一", "", "二"}},
        {"no wrapping keeps one line", "一二三四五六七", false, {"一二三四五六七"}},
        {"an overlong space is no space: kept at the line's end",
         "ab\xC0\xA0",
         true,
         {"ab\xC0\xA0"}},
        {"an overlong comma is no comma: it may start a line",
         "一二三四五\xC0\xAC",
         true,
         {"一二三四五", "\xC0\xAC"}},
    };
    // With a width of 100, five characters fill a line, but the comma in "一二三四五，六" may not start
    // the next one, so 五 moves down with it. In "一二三四abc五" the characters take 80 and abc 30, so
    // the whole word moves.
    for (const auto& c : cases) {
        EXPECT_EQ(LineTexts(Lay(c.text, {100, 100, c.wrap, TextAnchor::UpperLeft})), c.lines)
            << c.name;
    }
}

TEST(TextLayout, LinesSitByAnchorAndPerLineAlign) {
    struct Case {
        TextAnchor anchor;
        float x, top;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::MiddleCenter, 90, 40},
        {TextAnchor::LowerRight, 180, 80},
    };
    // The single character is a 20 by 20 block in a 200 by 100 box. Centred, it starts at (200 -
    // 20) / 2 = 90 and (100 - 20) / 2 = 40; at the lower right, at 180 and 80.
    for (const auto& c : cases) {
        TextBlock b = Lay("一", {200, 100, true, c.anchor});
        // An assertion, not an expectation: the lines below index into the vector and must not run
        // if it is empty.
        ASSERT_EQ(b.lines.size(), 1u);
        EXPECT_FLOAT_EQ(b.lines[0].x, c.x);
        EXPECT_FLOAT_EQ(b.lines[0].top, c.top);
    }

    // <align> overrides the label's alignment for its own line only.
    TextBlock b = Lay("<align=right>一</align>\n二", {200, 100, true, TextAnchor::UpperLeft});
    ASSERT_EQ(b.lines.size(), 2u);
    // Right-aligned, the 20 wide character starts at 200 - 20.
    EXPECT_FLOAT_EQ(b.lines[0].x, 180);
    EXPECT_FLOAT_EQ(b.lines[1].x, 0);
    EXPECT_FLOAT_EQ(b.lines[1].top, 20);
    // The block's bounds cover both lines.
    EXPECT_FLOAT_EQ(b.bounds.x, 0);
    // The left edge comes from the second line at 0 and the right edge from the first, at 180 +
    // 20.
    EXPECT_FLOAT_EQ(b.bounds.xMax(), 200);
    EXPECT_FLOAT_EQ(b.bounds.height, 40);
}

TEST(TextLayout, MixedSizesShareABaselineAndKeepTheirColours) {
    TextBlock b =
        Lay("<size=40>大</size><color=#ff0000>小</color>", {200, 100, true, TextAnchor::UpperLeft});
    ASSERT_EQ(b.lines.size(), 1u);
    const auto& f = b.lines[0].fragments;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_FLOAT_EQ(b.lines[0].height, 40);
    // The tallest text sets the baseline: 0.8 of 40 is 32. On its own the smaller text would have
    // it at 16.
    EXPECT_FLOAT_EQ(f[0].baseline, 32);
    EXPECT_FLOAT_EQ(f[1].baseline, 32);
    // The second fragment starts where the first, 40 wide, ends.
    EXPECT_FLOAT_EQ(f[1].x, 40);
    // Text outside a colour tag carries no colour at all, not a default one.
    EXPECT_FALSE(f[0].color.has_value());
    ASSERT_TRUE(f[1].color.has_value());
    EXPECT_FLOAT_EQ(f[1].color->r, 1);
}

TEST(TextLayout, OverflowingTextLeavesTheBoxInsteadOfBeingCut) {
    // Three lines of 20 in a box 30 high, centred: the block starts above the box.
    TextBlock b = Lay("一\n二\n三", {100, 30, true, TextAnchor::MiddleCenter});
    ASSERT_EQ(b.lines.size(), 3u);
    // Three lines take 60, so centring gives (30 - 60) / 2 = -15, and the text sticks out by 15
    // above and below.
    EXPECT_FLOAT_EQ(b.bounds.y, -15);
    EXPECT_FLOAT_EQ(b.bounds.height, 60);
}

}  // namespace
