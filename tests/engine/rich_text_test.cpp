// Rich-text parsing into styled runs, and the label that parses lazily.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

// GoogleTest finds this through argument-dependent lookup, so it has to sit in RichRun's own
// namespace; inside the unnamed namespace below it would not be found, and failures would print
// without readable runs.
void PrintTo(const RichRun& r, std::ostream* os) {
    *os << '"' << r.text << "\" size " << r.size;
    if (r.color)
        *os << " rgba(" << r.color->r << "," << r.color->g << "," << r.color->b << "," << r.color->a
            << ")";
    *os << " align " << static_cast<int>(r.align) << (r.lineBreakAfter ? " +break" : "");
}

namespace {

constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};

// The defaults describe text outside any tag but for its size: no colour, default alignment and no
// line break after it.
RichRun R(std::string text, float size, std::optional<Rgba> color = std::nullopt,
          TextAlign align = TextAlign::Default, bool lineBreak = false) {
    return {std::move(text), size, color, align, lineBreak};
}

struct ParseCase {
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    std::string input;
    std::vector<RichRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoRuns) {
    const ParseCase& c = GetParam();
    // 40 is the label's own size: text outside a size tag gets it, and percentages are taken of
    // it, so <size=25%> gives 10 even inside <size=50%>.
    EXPECT_EQ(ParseRichText(c.input, 40), c.expected) << c.input;
}

// The alpha byte 0x80 is 128 of 255, about 0.502, which is why this is not written as 0.5.
const Rgba kHalfGreen{0, 1, 0, 128.0f / 255.0f};

// A newline marks the run before it with lineBreakAfter and is not kept in the text; an empty line
// becomes an empty run that carries its own break. Sizes that parse are clamped, so 0.5 and 1% of
// 40 (0.4) both become 1, and inf becomes 1000, while <size=0> is no valid tag and stays as text.
// Tags that stay literal join the text around them in a single run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"Plain", "plain text", {R("plain text", 40)}}, ParseCase{"Empty", "", {}},
        ParseCase{"NestedStyles",
                  "a<size=20>b<color=red>c</color>d</size>e",
                  {R("a", 40), R("b", 20), R("c", 20, kRed), R("d", 20), R("e", 40)}},
        // A percentage is of the label's own size, so <size=100%> returns to it.
        ParseCase{"PercentOfTheLabelSize",
                  "<size=50%>x<size=25%>y<size=100%>z</size></size>w",
                  {R("x", 20), R("y", 10), R("z", 40), R("w", 20)}},
        ParseCase{"ColourStackAndForms",
                  "<color=red>r<COLOR=Blue>b</color>r</color><color=#00ff0080>g</color>"
                  "<color=#0000FF>h",
                  {R("r", 40, kRed), R("b", 40, kBlue), R("r", 40, kRed), R("g", 40, kHalfGreen),
                   R("h", 40, kBlue)}},
        ParseCase{"AlignAndLineBreaks",
                  "<align=center>t\nu</align>v\n\nw",
                  {R("t", 40, {}, TextAlign::Center, true), R("u", 40, {}, TextAlign::Center),
                   R("v", 40, {}, TextAlign::Default, true),
                   R("", 40, {}, TextAlign::Default, true), R("w", 40)}},
        ParseCase{
            "BreakAfterClosingTagEndsThatRun",
            "<color=red>a</color>\n<size=20>b</size>\n\nc",
            {R("a", 40, kRed, TextAlign::Default, true), R("b", 20, {}, TextAlign::Default, true),
             R("", 40, {}, TextAlign::Default, true), R("c", 40)}},
        ParseCase{"UnmatchedCloseIsDropped", "x</color>y", {R("xy", 40)}},
        ParseCase{"MalformedTagsStayLiteral",
                  "<size=abc>1<size=0>2<size=>3<color=#12345>4<color=nope>5<colour=red>6"
                  "<align=middle>7<b>8</b>9 a < b <size=10",
                  {R("<size=abc>1<size=0>2<size=>3<color=#12345>4<color=nope>5<colour=red>6"
                     "<align=middle>7<b>8</b>9 a < b <size=10",
                     40)}},
        ParseCase{"SizesAreHeldFromOneToAThousandPixels",
                  "<size=1000>a<size=3e38>b<size=1e30%>c<size=inf>d<size=0.5>e<size=1%>f",
                  {R("a", 1000), R("b", 1000), R("c", 1000), R("d", 1000), R("e", 1), R("f", 1)}},
        ParseCase{"TagBrokenByNewlineOrBracket",
                  "<size=\n10>x<<size=10>y",
                  {R("<size=", 40, {}, TextAlign::Default, true), R("10>x<", 40), R("y", 10)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, NamedColoursAndStripping) {
    for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "purple",
                             "grey", "gray", "cyan", "magenta"})
        EXPECT_TRUE(ParseColor(name).has_value()) << name;
    // Comparing the two optionals alone would also pass if both were empty; the loop above rules
    // that out.
    EXPECT_EQ(ParseColor("grey"), ParseColor("gray"));
    EXPECT_EQ(ParseColor("#ff000080"), (Rgba{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_FALSE(ParseColor("#ff00zz").has_value());

    // Stripping follows the parser's idea of a tag: the unclosed <align=right> goes, while <b> is
    // not a known tag and stays, as does the newline.
    EXPECT_EQ(StripRichText("<size=50%><color=red>Hi</color></size>\n<b>x</b> <align=right>y"),
              "Hi\n<b>x</b> y");
}

TEST(TextLabel, ParsesLazilyAndReparsesOnChange) {
    Text label;
    label.fontSize = 30;
    label.SetText("<color=red>a</color>\nb");
    // Taken before the next SetText, so the later check shows that a change of text raises the
    // version; by how much is left open.
    unsigned v = label.version();
    EXPECT_EQ(label.runs(),
              (std::vector<RichRun>{R("a", 30, kRed, TextAlign::Default, true), R("b", 30)}));

    label.SetText("<size=50%>c");
    EXPECT_GT(label.version(), v);
    // Half of the label's size: 50% of 30 is 15.
    EXPECT_EQ(label.runs(), (std::vector<RichRun>{R("c", 15)}));
    label.fontSize = 60;  // the runs carry absolute sizes
    // No SetText came in between, so runs() itself has to notice the new fontSize and parse again:
    // 50% of 60 is 30.
    EXPECT_EQ(label.runs(), (std::vector<RichRun>{R("c", 30)}));

    label.richText = false;  // tags are text, one run per line
    label.SetText("<b>x</b>\ny");
    EXPECT_EQ(label.runs(),
              (std::vector<RichRun>{R("<b>x</b>", 60, {}, TextAlign::Default, true), R("y", 60)}));
}

}  // namespace
}  // namespace engine
