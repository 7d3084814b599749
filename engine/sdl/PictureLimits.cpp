/*
 * Decides from a picture file's bytes, before any decoding, whether it would cost too much to
 * draw. The byte count is checked first; then an SVG is scanned as text, and a PNG is judged by
 * the width and height in its header. The SVG scan builds no tree: it walks the tags once, boxes
 * each basic shape in user units, scales the box to output pixels and adds up the areas, while a
 * stack remembers the transforms of the open groups. The resulting totals are compared with the
 * limits, and the first one exceeded becomes the refusal text.
 */
#include "engine/sdl/PictureLimits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

namespace engine::sdl {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Starts inside out, so the first point added sets all four sides and a box without points reports
// empty. Growing an empty box leaves it empty, as infinity plus or minus a finite margin is still
// infinity.
struct Box {
    double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    void Add(double x, double y) {
        // One infinite or NaN coordinate would spoil every later area, so such a point is left
        // out.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool empty() const { return x0 > x1 || y0 > y1; }
    void Grow(double m) { x0 -= m, y0 -= m, x1 += m, y1 += m; }
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}
// Only a first test: a lone "-" or "." passes here and is turned down by Numbers::Next.
bool StartsNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// The numbers of an attribute in SVG's syntax ("1.5-2e3.5" is three numbers), counted.
class Numbers {
  public:
    Numbers(std::string_view s, std::size_t& count) : s_(s), count_(count) {}
    void SkipSpace() {
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
    }
    bool AtNumber() {
        SkipSpace();
        return i_ < s_.size() && StartsNumber(s_[i_]);
    }
    // On failure `v` is not to be used. If the next character cannot start a number, the position
    // stays on it and the caller has to skip it; otherwise at least one character is consumed.
    bool Next(double& v) {
        if (!AtNumber()) return false;
        std::size_t start = i_;
        // from_chars accepts a leading minus but not a plus.
        if (s_[i_] == '+') ++i_;
        auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), v);
        if (ec != std::errc{}) {
            i_ = start + 1;  // not a number after all: step over it
            return false;
        }
        i_ = static_cast<std::size_t>(end - s_.data());
        ++count_;
        return true;
    }
    bool done() const { return i_ >= s_.size(); }
    char Peek() const { return s_[i_]; }
    void Skip() { ++i_; }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
    // Refers to the caller's total, so the numbers of many attributes add up in one count.
    std::size_t& count_;
};

// Reads just the leading number and ignores what follows: "12px" gives 12.
double Number(std::string_view s, double fallback = 0) {
    std::size_t ignored = 0;
    Numbers n(s, ignored);
    double v = 0;
    return n.Next(v) ? v : fallback;
}

// The value of attribute `name` in a start tag, or nullopt.
std::optional<std::string_view> Attr(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        // The name must follow white space and be followed by '=', so looking for "width" passes
        // over "stroke-width", and "x" is not found in "rx" or "x1".
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Every point a path's data touches (control points and arc radii included): a box that holds
// the path.
Box PathBox(std::string_view d, std::size_t& count) {
    Box box;
    Numbers n(d, count);
    // (cx, cy) is the current point, from which relative commands count; (sx, sy) is where the
    // current subpath began, to which Z returns.
    double cx = 0, cy = 0, sx = 0, sy = 0;
    char cmd = 0;
    while (true) {
        n.SkipSpace();
        if (n.done()) break;
        char c = n.Peek();
        if (std::isalpha(static_cast<unsigned char>(c))) {
            cmd = c;
            n.Skip();
            if (cmd == 'Z' || cmd == 'z') cx = sx, cy = sy;
            continue;
        }
        // Stray characters, and numbers with no command to take them, are stepped over one
        // character at a time so that the loop keeps moving.
        if (!StartsNumber(c) || cmd == 0 || cmd == 'Z' || cmd == 'z') {
            n.Skip();
            continue;
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // How many numbers one use of the command takes. The command stays set after use, so "L 1
        // 2 3 4" runs twice, with two numbers each time.
        int args = up == 'H' || up == 'V'   ? 1
                   : up == 'C'              ? 6
                   : up == 'S' || up == 'Q' ? 4
                   : up == 'A'              ? 7
                                            : 2;
        double a[7] = {};
        int got = 0;
        while (got < args && n.Next(a[got])) ++got;
        // An incomplete group adds no point. Next has already consumed something, so continuing
        // cannot loop forever.
        if (got < args) continue;
        // Relative pairs all count from the segment's start, because cx and cy change only once
        // the whole segment is done. From (10, 10), "q 1 2 3 4" touches (11, 12) and ends at (13,
        // 14).
        auto point = [&](double x, double y) {
            if (rel) x += cx, y += cy;
            box.Add(x, y);
            return std::pair{x, y};
        };
        std::pair<double, double> end{cx, cy};
        if (up == 'H') {
            end = {rel ? cx + a[0] : a[0], cy};
            box.Add(end.first, end.second);
        } else if (up == 'V') {
            end = {cx, rel ? cy + a[0] : a[0]};
            box.Add(end.first, end.second);
        } else if (up == 'A') {
            end = point(a[5], a[6]);
            double r = std::max(std::abs(a[0]), std::abs(a[1]));
            box.Add(end.first - r, end.second - r);
            box.Add(end.first + r, end.second + r);
            box.Add(cx - r, cy - r);
            box.Add(cx + r, cy + r);
        } else {
            // Each pair goes into the box, and the last one is the segment's end point.
            for (int k = 0; k + 1 < args; k += 2) end = point(a[k], a[k + 1]);
        }
        cx = end.first, cy = end.second;
        if (up == 'M') {
            sx = cx, sy = cy;
            cmd = rel ? 'l' : 'L';  // further pairs after a move are lines
        }
    }
    return box;
}

Box PointsBox(std::string_view points, std::size_t& count) {
    Box box;
    Numbers n(points, count);
    double x = 0, y = 0;
    while (!n.done()) {
        if (!n.Next(x)) {
            // Next does not move past a character that cannot start a number, so without this step
            // the loop would not end.
            if (!n.done()) n.Skip();
            continue;
        }
        // A last x without its y is dropped: "1,2 3" adds only (1, 2).
        if (n.Next(y)) box.Add(x, y);
    }
    return box;
}

// Ordered from mildest to worst, because EstimateSvgCost takes the maximum over a shape and its
// groups; keep that order when adding a value.
enum class Placement { Plain, Moved, Distorted };

// How a transform can change where a shape lands: moved and turned keep its size (its box may
// grow by up to half again each way when turned), anything else may scale it.
Placement Classify(std::string_view transform) {
    // One such function anywhere in the list decides it: "rotate(45) scale(2)" is Distorted.
    if (transform.find("matrix") != std::string_view::npos ||
        transform.find("scale") != std::string_view::npos ||
        transform.find("skew") != std::string_view::npos)
        return Placement::Distorted;
    return transform.empty() ? Placement::Plain : Placement::Moved;
}

// Names a tag starting at `tag` ("rect x=..." -> "rect").
std::string_view TagName(std::string_view tag) {
    std::size_t end = 0;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) &&
           tag[end] != '/' && tag[end] != '>')
        ++end;
    return tag.substr(0, end);
}

}  // namespace

SvgCost EstimateSvgCost(std::string_view svg, int width, int height) {
    SvgCost cost;
    double vbX = 0, vbY = 0, vbW = 0, vbH = 0;
    double targetW = width, targetH = height;
    bool root = false;
    std::vector<Placement> groups;
    std::size_t i = 0;
    while ((i = svg.find('<', i)) != std::string_view::npos) {
        std::string_view rest = svg.substr(i + 1);
        // Comments and CDATA are skipped whole, so that markup inside them is not counted as
        // elements.
        if (rest.rfind("!--", 0) == 0) {
            std::size_t end = svg.find("-->", i);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        if (rest.rfind("![CDATA[", 0) == 0) {
            std::size_t end = svg.find("]]>", i);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        std::size_t close = svg.find('>', i);
        if (close == std::string_view::npos) break;
        std::string_view tag = svg.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') {
            // Only groups are tracked, and a stray closing tag must not pop an empty stack.
            if (TagName(tag.substr(1)) == "g" && !groups.empty()) groups.pop_back();
            continue;
        }
        // Counts every start tag, including groups, the root and definitions that paint nothing.
        ++cost.elements;
        const std::string_view name = TagName(tag);
        const bool selfClosing = tag.back() == '/';
        const Placement own = Classify(Attr(tag, "transform").value_or(""));
        if (name == "g") {
            // A self-closing group has no closing tag to pop it, so pushing it would apply its
            // transform to everything after it.
            if (!selfClosing) groups.push_back(own);
            continue;
        }
        if (name == "svg" && !root) {
            root = true;
            double w = Number(Attr(tag, "width").value_or("")),
                   h = Number(Attr(tag, "height").value_or(""));
            if (auto vb = Attr(tag, "viewBox")) {
                std::size_t ignored = 0;
                Numbers n(*vb, ignored);
                double v[4] = {};
                if (n.Next(v[0]) && n.Next(v[1]) && n.Next(v[2]) && n.Next(v[3]))
                    vbX = v[0], vbY = v[1], vbW = v[2], vbH = v[3];
            }
            // Without a usable viewBox, user units are the root's own width and height, starting
            // at 0, 0.
            if (vbW <= 0 || vbH <= 0) vbX = 0, vbY = 0, vbW = w, vbH = h;
            // If either requested side is missing, both come from the file: its width and height
            // where positive, else the viewBox's.
            if (targetW <= 0 || targetH <= 0) targetW = w > 0 ? w : vbW, targetH = h > 0 ? h : vbH;
            continue;
        }
        Box box;
        auto num = [&](const char* attr) {
            auto v = Attr(tag, attr);
            if (v) ++cost.numbers;
            return v ? Number(*v) : 0.0;
        };
        if (name == "rect") {
            double x = num("x"), y = num("y");
            box.Add(x, y);
            box.Add(x + num("width"), y + num("height"));
        } else if (name == "circle") {
            double cx = num("cx"), cy = num("cy"), r = std::abs(num("r"));
            box.Add(cx - r, cy - r);
            box.Add(cx + r, cy + r);
        } else if (name == "ellipse") {
            double cx = num("cx"), cy = num("cy"), rx = std::abs(num("rx")),
                   ry = std::abs(num("ry"));
            box.Add(cx - rx, cy - ry);
            box.Add(cx + rx, cy + ry);
        } else if (name == "line") {
            box.Add(num("x1"), num("y1"));
            box.Add(num("x2"), num("y2"));
        } else if (name == "polyline" || name == "polygon") {
            box = PointsBox(Attr(tag, "points").value_or(""), cost.numbers);
        } else if (name == "path") {
            box = PathBox(Attr(tag, "d").value_or(""), cost.numbers);
        } else {
            continue;  // gradients, stops, definitions: nothing painted by themselves
        }
        if (box.empty()) continue;
        // Half the stroke lies on each side of the outline; the extra 1 is a margin in user units.
        if (auto stroke = Attr(tag, "stroke-width")) box.Grow(std::abs(Number(*stroke)) / 2 + 1);

        // Into picture pixels; at least one row and column are touched.
        const double sx = vbW > 0 ? targetW / vbW : 1, sy = vbH > 0 ? targetH / vbH : 1;
        const double picture = std::max(1.0, targetW) * std::max(1.0, targetH);
        Placement placement = own;
        // A shape is placed by its own transform and those of all open groups, so the worst of
        // them decides.
        for (Placement g : groups) placement = std::max(placement, g);
        double area;
        if (placement == Placement::Distorted || !(sx > 0) || !(sy > 0)) {
            // Where the shape lands is not worked out, so it is charged the whole picture.
            area = picture;
        } else if (placement == Placement::Moved) {
            double w = (box.x1 - box.x0) * sx + 1, h = (box.y1 - box.y0) * sy + 1;
            // Not clipped to the view, since a move can bring an outside shape in; the factor 2
            // leaves room for a turned box.
            area = std::min(picture, 2 * w * h);
        } else {
            double x0 = std::max(box.x0, vbX), x1 = std::min(box.x1, vbX + vbW);
            double y0 = std::max(box.y0, vbY), y1 = std::min(box.y1, vbY + vbH);
            // With no view size there is nothing to clip against, so the whole box counts.
            if (vbW <= 0 || vbH <= 0) x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
            if (x1 < x0 || y1 < y0) continue;  // wholly outside the picture
            // With viewBox "0 0 100 100" drawn at 200x200, a rect 50 wide and 20 high inside it
            // costs (50*2+1) * (20*2+1) = 4141 pixels.
            area = std::min(picture, ((x1 - x0) * sx + 1) * ((y1 - y0) * sy + 1));
        }
        // Overlapping shapes each count in full, as each has to be painted.
        cost.paintedPixels += area;
    }
    cost.width = targetW;
    cost.height = targetH;
    return cost;
}

namespace {

// Only `s` is lowered, so `suffix` must be given in lower case; "A.SVG" then matches ".svg".
bool EndsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + k])) != suffix[k])
            return false;
    return true;
}

std::string Whole(double v) {
    // Clamped first, because converting a double outside the range of long long is undefined.
    return std::isfinite(v) ? std::to_string(static_cast<long long>(std::clamp(v, -1e15, 1e15)))
                            : "unbounded";
}

std::string Pixels(double v) {
    return std::to_string(static_cast<long long>(std::min(v / 1e6, 1e12))) + " million";
}

}  // namespace

std::optional<std::string> RefusePicture(const std::string& file, int width, int height,
                                         const PictureLimits& limits) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;  // missing or unreadable: the decoder says so
    // Checked before the file is opened, so an SVG over the limit is never read into memory.
    if (bytes > limits.maxFileBytes)
        return "the file has " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(limits.maxFileBytes) + " a picture may have";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string side = std::to_string(limits.maxSide);

    if (EndsWith(file, ".svg")) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SvgCost cost = EstimateSvgCost(text, width, height);
        // Written as "not within" so that a NaN size is refused too.
        if (!(cost.width <= limits.maxSide) || !(cost.height <= limits.maxSide))
            return "it would be drawn at " + Whole(cost.width) + "x" + Whole(cost.height) +
                   " pixels, more than " + side + " on a side";
        if (cost.elements > limits.maxElements)
            return "it has " + std::to_string(cost.elements) + " elements, more than the " +
                   std::to_string(limits.maxElements) + " a picture may have";
        if (cost.numbers > limits.maxNumbers)
            return "its shapes have " + std::to_string(cost.numbers) + " numbers, more than the " +
                   std::to_string(limits.maxNumbers) + " a picture may have";
        if (cost.paintedPixels > limits.maxPaintedPixels)
            return "its shapes would paint about " + Pixels(cost.paintedPixels) +
                   " pixels, more than the " + Pixels(limits.maxPaintedPixels) +
                   " a picture may take to draw";
        return std::nullopt;
    }

    // A PNG's size is in its header: 8 bytes of signature, then the IHDR chunk's width and
    // height (big-endian).
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A short file or another format skips this block and has only its byte count checked.
    if (in.gcount() == sizeof head && std::memcmp(head, kPng, 8) == 0 &&
        std::memcmp(head + 12, "IHDR", 4) == 0) {
        // Each byte is widened before the shift, so a first byte of 0x80 or more does not overflow
        // int. Bytes 00 00 10 00 give 4096, which the default limit still allows.
        auto be = [&](int at) {
            return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
                   std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
        };
        const std::uint32_t w = be(16), h = be(20);
        if (w > static_cast<std::uint32_t>(limits.maxSide) ||
            h > static_cast<std::uint32_t>(limits.maxSide))
            return "it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                   side + " on a side";
    }
    return std::nullopt;
}

}  // namespace engine::sdl
