/*
 * Builds charts as SVG text by appending elements to a string. A chart starts with a shared header
 * that opens the root tag and paints the background and title, and elements added later cover
 * earlier ones. Labels and titles pass through the escaping function on their way in. Finished
 * charts can be stacked into one picture, which reads each chart's size back from its text and so
 * depends on the width and height the header writes in the root tag.
 */
#include "app/lab/LabSvg.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fivelanes::lab {

// Copies character by character, so the entities it adds are not escaped again. Bytes of
// multi-byte UTF-8 characters never equal these four and pass through unchanged.
std::string XmlEscape(const std::string& s) {
    std::string r;
    for (char c : s) {
        switch (c) {
            case '&':
                r += "&amp;";
                break;
            case '<':
                r += "&lt;";
                break;
            case '>':
                r += "&gt;";
                break;
            case '"':
                r += "&quot;";
                break;
            default:
                r += c;
        }
    }
    return r;
}

namespace {

// Chosen by a bar's position in its group, so the same position has the same colour in every
// group; a seventh bar starts over with the first colour.
const char* kPalette[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f", "#edc948"};

// Leaves the svg element open: the caller must append the closing tag. SizeOf finds width and
// height here, so both must stay whole numbers in the first tag.
std::string Header(int w, int h, const std::string& title) {
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\" font-family=\"Noto Sans CJK SC, sans-serif\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"20\" text-anchor=\"middle\">{3}</text>\n",
        w, h, w / 2, XmlEscape(title));
}

}  // namespace

std::string BarsSvg(const std::string& title, const std::vector<BarGroup>& groups, double mark) {
    // Starts at 1 so that groups without bars still get a width.
    std::size_t most = 1;
    for (const BarGroup& g : groups) most = std::max(most, g.bars.size());
    const int barW = 28, gap = 36, left = 60, top = 50, plotH = 320;
    // Every group takes the width of the largest: with five bars at most, 5 * 28 + 36 = 176 px, so
    // two groups make the chart 60 + 352 + 20 = 432 px wide.
    int groupW = static_cast<int>(most) * barW + gap;
    const int w = left + static_cast<int>(groups.size()) * groupW + 20;
    const int h = top + plotH + 110;
    // Allows about 11 px per byte of title, so a long title widens the chart instead of being cut
    // off: 50 bytes need 590 px.
    const int width = std::max(w, 40 + 11 * static_cast<int>(title.size()));
    std::string s = Header(width, h, title);
    // SVG's y grows downwards, so 1 maps to 50, 0.5 to 210 and 0 to 370. Clamping keeps every bar
    // and interval inside the plot.
    auto y = [&](double v) { return top + plotH * (1 - std::clamp(v, 0.0, 1.0)); };
    for (int t = 0; t <= 10; t += 2) {
        double v = t / 10.0;
        s += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#ddd\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" font-size=\"12\" text-anchor=\"end\">{5}%</text>\n",
            left, w - 10, y(v), left - 6, y(v) + 4, t * 10);
    }
    // Any mark outside (0, 1) means no line. It is drawn before the bars, which therefore cover
    // it.
    if (mark > 0 && mark < 1)
        s += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#555\" "
            "stroke-dasharray=\"6 4\"/>\n",
            left, w - 10, y(mark));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int x0 = left + static_cast<int>(g) * groupW + gap / 2;
        for (std::size_t b = 0; b < groups[g].bars.size(); ++b) {
            const Bar& bar = groups[g].bars[b];
            const int x = x0 + static_cast<int>(b) * barW;
            // Two pixels are left free on each side of a bar. The rectangle hangs from its top
            // edge: 0.25 starts at 290 and is 80 px high. The nested title shows as a tooltip in
            // browsers.
            s += fmt::format(
                "<rect x=\"{0}\" y=\"{1:.1f}\" width=\"{2}\" height=\"{3:.1f}\" fill=\"{4}\">"
                "<title>{5}: {6}</title></rect>\n",
                x + 2, y(bar.value), barW - 4, y(0) - y(bar.value),
                kPalette[b % std::size(kPalette)], XmlEscape(bar.label),
                Percent(bar.value, bar.ci));
            const double cx = x + barW / 2.0;
            // The interval as a vertical line with a 12 px cap at each end, centred on the bar.
            s += fmt::format(
                "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:.1f}\" y2=\"{2:.1f}\" "
                "stroke=\"black\" stroke-width=\"1.5\"/>"
                "<line x1=\"{3:.1f}\" x2=\"{4:.1f}\" y1=\"{1:.1f}\" y2=\"{1:.1f}\" "
                "stroke=\"black\"/><line x1=\"{3:.1f}\" x2=\"{4:.1f}\" y1=\"{2:.1f}\" "
                "y2=\"{2:.1f}\" stroke=\"black\"/>\n",
                cx, y(bar.ci.low), y(bar.ci.high), cx - 6, cx + 6);
            // The text ends at its anchor and is turned about that point, so long labels run down
            // and to the left, away from the bars.
            s += fmt::format(
                "<text x=\"{0:.1f}\" y=\"{1}\" font-size=\"11\" text-anchor=\"end\" "
                "transform=\"rotate(-45 {0:.1f} {1})\">{2}</text>\n",
                cx, top + plotH + 14, XmlEscape(bar.label));
        }
        // Centred under the group's own bars, which start at the left of its slot even when the
        // group is smaller than the largest.
        s += fmt::format(
            "<text x=\"{0}\" y=\"{1}\" font-size=\"14\" text-anchor=\"middle\">{2}</text>\n",
            x0 + static_cast<int>(groups[g].bars.size()) * barW / 2, h - 12,
            XmlEscape(groups[g].title));
    }
    return s + "</svg>\n";
}

// `values` must hold a row for each entry of `rows` and in it a number for each column, since the
// indexing is unchecked. Rates run from 0 to 1 and a negative number marks a pair without one. A
// band is the index of the row or column before which a dividing line is drawn.
std::string HeatMapSvg(const std::string& title, const std::vector<std::string>& rows,
                       const std::vector<std::string>& columns,
                       const std::vector<std::vector<double>>& values,
                       const std::vector<std::size_t>& rowBands,
                       const std::vector<std::size_t>& columnBands, const std::string& caption) {
    const int cell = 30, left = 110, top = 140;
    const int nr = static_cast<int>(rows.size()), nc = static_cast<int>(columns.size());
    // Wide enough for the title (20 px) and the caption (12 px) as well as the cells.
    const int w = std::max({left + nc * cell + 30, 40 + 11 * static_cast<int>(title.size()),
                            left + 13 * static_cast<int>(caption.size()) / 2});
    const int h = top + nr * cell + 50;
    std::string s = Header(w, h, title);
    // The halves meet at white, so 0.5 looks neutral: 0 gives #d73027, 0.25 gives #eb9793, 0.5
    // gives #ffffff and 1 gives #2166ac.
    auto colour = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        // Red (row loses) through white to blue (row wins).
        int r, g, b;
        if (v < 0.5) {
            double t = v / 0.5;
            g = static_cast<int>(48 + t * (255 - 48));
            b = static_cast<int>(39 + t * (255 - 39));
            r = static_cast<int>(215 + t * (255 - 215));
        } else {
            double t = (v - 0.5) / 0.5;
            r = static_cast<int>(255 - t * (255 - 33));
            g = static_cast<int>(255 - t * (255 - 102));
            b = static_cast<int>(255 - t * (255 - 172));
        }
        return fmt::format("#{:02x}{:02x}{:02x}", r, g, b);
    };
    for (int j = 0; j < nc; ++j)
        s += fmt::format(
            "<text x=\"{0}\" y=\"{1}\" font-size=\"13\" "
            "transform=\"rotate(-60 {0} {1})\">{2}</text>\n",
            left + j * cell + cell / 2, top - 6, XmlEscape(columns[j]));
    for (int i = 0; i < nr; ++i) {
        s += fmt::format(
            "<text x=\"{0}\" y=\"{1}\" font-size=\"13\" text-anchor=\"end\">{2}</text>\n", left - 6,
            top + i * cell + cell / 2 + 5, XmlEscape(rows[i]));
        for (int j = 0; j < nc; ++j) {
            double v = values[i][j];
            // Tested on the raw value, because the colour function would clamp a negative to 0 and
            // paint it as a certain loss.
            if (v < 0) {  // no value: an empty cell
                s += fmt::format(
                    "<rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"{2}\" fill=\"white\" "
                    "stroke=\"#eee\"/>\n",
                    left + j * cell, top + i * cell, cell);
                continue;
            }
            s += fmt::format(
                "<rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"{2}\" fill=\"{3}\" "
                "stroke=\"#eee\"><title>{4} vs {5}: {6:.0f}%</title></rect>"
                "<text x=\"{7}\" y=\"{8}\" font-size=\"10\" text-anchor=\"middle\">{6:.0f}"
                "</text>\n",
                left + j * cell, top + i * cell, cell, colour(v), XmlEscape(rows[i]),
                XmlEscape(columns[j]), 100 * v, left + j * cell + cell / 2,
                top + i * cell + cell / 2 + 4);
        }
    }
    // Drawn after the cells so that they do not cover the lines. Band 3 lies at 140 + 3 * 30 =
    // 230, the top edge of the fourth row.
    for (std::size_t b : rowBands)
        s += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2}\" y2=\"{2}\" stroke=\"black\" "
            "stroke-width=\"2\"/>\n",
            left, left + nc * cell, top + static_cast<int>(b) * cell);
    for (std::size_t b : columnBands)
        s += fmt::format(
            "<line x1=\"{0}\" x2=\"{0}\" y1=\"{1}\" y2=\"{2}\" stroke=\"black\" "
            "stroke-width=\"2\"/>\n",
            left + static_cast<int>(b) * cell, top, top + nr * cell);
    s += fmt::format("<text x=\"{0}\" y=\"{1}\" font-size=\"12\">{2}</text>\n", left, h - 16,
                     XmlEscape(caption));
    return s + "</svg>\n";
}

// The square case: one list of kinds serves as rows and columns, with the same bands on both axes.
std::string HeatMapSvg(const std::string& title, const std::vector<std::string>& labels,
                       const std::vector<std::vector<double>>& values,
                       const std::vector<std::size_t>& bands) {
    return HeatMapSvg(title, labels, labels, values, bands, bands,
                      "row kind's duel rate against the column kind, every lane, both seats "
                      "(blue: row wins)");
}

namespace {

// The number in `attribute="N"` of an SVG's first tag.
int SizeOf(const std::string& svg, const std::string& attribute) {
    // The leading space keeps "width" from matching inside "stroke-width". The first match is the
    // root tag's, atoi stops at the closing quote, and a missing attribute counts as 0.
    const std::string key = " " + attribute + "=\"";
    const std::size_t at = svg.find(key);
    return at == std::string::npos ? 0 : std::atoi(svg.c_str() + at + key.size());
}

}  // namespace

std::string StackSvg(const std::vector<std::string>& parts) {
    // The outer size has to be known before the first part is written, hence a separate pass.
    // Charts of 432 by 480 and 590 by 480 give 590 by 960, with the second placed at y = 480.
    int w = 0, h = 0;
    for (const std::string& p : parts) {
        w = std::max(w, SizeOf(p, "width"));
        h += SizeOf(p, "height");
    }
    std::string s = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\">\n<rect width=\"{0}\" height=\"{1}\" fill=\"white\"/>\n",
        w, h);
    int y = 0;
    for (const std::string& p : parts) {
        // Each part keeps its own drawing, placed below the one before.
        const std::size_t open = p.find("<svg ");
        // The position goes in right after "<svg ", which each part must contain. A nested svg
        // element keeps its own viewBox, so its coordinates need no shifting.
        s += p.substr(0, open + 5) + fmt::format("x=\"0\" y=\"{}\" ", y) + p.substr(open + 5);
        y += SizeOf(p, "height");
    }
    return s + "</svg>\n";
}

}  // namespace fivelanes::lab
