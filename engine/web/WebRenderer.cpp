/*
 * Turns the world into an array of numbers the page's script can draw, and skips frames that would
 * look the same. Draw advances the frame count and has the builder make a draw list; the builder
 * gets its pictures and labels through Picture and Label, which cache entries whose addresses
 * travel back in the quads as handles. Draw swaps those handles for the ids the script knows,
 * hashes the result and hands it over only if the hash is new or drawing is forced. Pictures load
 * asynchronously: Request starts one, and PictureLoaded must report it before Picture offers it.
 */
#include "engine/web/WebRenderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

// clang-format off
EM_JS(void, fl_js_load_picture, (int id, const char* path, int w, int h), {
    FiveLanesWeb.loadPicture(id, UTF8ToString(path), w, h);
});
EM_JS(float, fl_js_measure, (const char* text, float size), {
    return FiveLanesWeb.measure(UTF8ToString(text), size);
});
EM_JS(float, fl_js_ascent, (float size), { return FiveLanesWeb.ascent(size); });
EM_JS(float, fl_js_line_height, (float size), { return FiveLanesWeb.lineHeight(size); });
EM_JS(void, fl_js_make_label, (int id, int w, int h, float x, float y, const char* json), {
    FiveLanesWeb.makeLabel(id, w, h, x, y, UTF8ToString(json));
});
EM_JS(void, fl_js_free_label, (int id), { FiveLanesWeb.freeLabel(id); });
// The script gets the address of the floats in the module's memory, not a copy, and `count` is in
// quads, not floats.
EM_JS(void, fl_js_draw_frame, (const float* quads, int count, float r, float g, float b), {
    FiveLanesWeb.drawFrame(quads, count, r, g, b);
});
// clang-format on

namespace engine::web {
namespace {

constexpr long kLabelIdleFrames = 120;  // a label not drawn for this long gives its picture back
// Must equal the number of values listed in Draw's record: with fewer values there, the rest of
// the array would silently be zeros.
constexpr int kQuadFloats = 19;         // as backend.js reads them

class BrowserFonts : public render::TextMeasure {
  public:
    float Width(std::string_view utf8, float size) const override {
        // A string_view need not end in a null byte, which UTF8ToString relies on, hence the copy.
        return fl_js_measure(std::string(utf8).c_str(), size);
    }
    float Ascent(float size) const override { return fl_js_ascent(size); }
    float LineHeight(float size) const override { return fl_js_line_height(size); }
};

std::string CssColor(Rgba c) {
    // Exactly enough for "#", six hex digits and the closing null. Alpha is left out.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", render::ColorByte(c.r), render::ColorByte(c.g),
                  render::ColorByte(c.b));
    return buf;
}

}  // namespace

WebRenderer::~WebRenderer() {
    for (auto& [text, label] : labels_) fl_js_free_label(label.id);
}

WebRenderer::PictureEntry& WebRenderer::Request(const Texture& texture) {
    // The listed size is part of the key, so one file listed at two sizes makes two entries, such
    // as "a.png@64x64" and "a.png@32x32".
    const std::string key = texture.file.string() + "@" + std::to_string(texture.width) + "x" +
                            std::to_string(texture.height);
    auto [it, fresh] = pictures_.try_emplace(key);
    if (fresh) {
        // Ids start at 1 and are the index in byId_ plus one, leaving 0 for quads without a
        // picture. The stored pointer stays good because a std::map never moves its elements. The
        // entry is complete before the page is asked to load.
        it->second.id = static_cast<int>(byId_.size()) + 1;
        byId_.push_back(&it->second);
        ++pending_;
        fl_js_load_picture(it->second.id, texture.file.string().c_str(), texture.width,
                           texture.height);
    }
    return it->second;
}

void WebRenderer::Preload(const Texture& texture) {
    Request(texture);
}

void WebRenderer::PictureLoaded(int id, int width, int height, bool ok) {
    if (id < 1 || id > static_cast<int>(byId_.size())) return;
    PictureEntry& e = *byId_[id - 1];
    // Only the first report counts; a second one would take pending_ down twice for one request.
    if (e.state != PictureEntry::State::Loading) return;
    --pending_;
    // Failures count here too. The number goes into Draw's signature, so any finished picture
    // causes the next frame to be drawn.
    ++picturesDecoded_;
    e.state = ok ? PictureEntry::State::Ready : PictureEntry::State::Failed;
    e.width = static_cast<float>(width);
    e.height = static_cast<float>(height);
}

render::PictureInfo WebRenderer::Picture(const Texture& texture) {
    PictureEntry& e = Request(texture);
    // A picture still loading or failed gives an empty info. A failed one stays so, since Request
    // loads only when the entry is new.
    if (e.state != PictureEntry::State::Ready) return {};
    return {&e, e.width, e.height, false};
}

render::LabelInfo WebRenderer::Label(const Text& text, const render::LabelKey& key) {
    auto [it, fresh] = labels_.try_emplace(&text);
    LabelPicture& label = it->second;
    label.lastFrame = frame_;
    // A freed label's address may be taken by a new one: its life token tells them apart.
    if (!fresh && !label.token.expired() && label.key == key)
        return label.drawn ? render::LabelInfo{&label, label.bounds} : render::LabelInfo{};

    // A label whose text or key changed keeps its id, so the new picture takes the place of the
    // old one on the page.
    if (label.id == 0) label.id = nextLabelId_++;
    label.token = text.LifeToken();
    label.key = key;
    label.drawn = false;
    ++labelsRasterised_;

    const float scale = key.scale();
    std::vector<RichRun> runs = text.runs();
    // Fonts are measured at output size: at a scale of 2, a run of size 24 is laid out at 48.
    for (auto& run : runs) run.size *= scale;
    render::LayoutBox box{static_cast<float>(key.boxW), static_cast<float>(key.boxH), text.wrap,
                          text.alignment};
    const render::TextBlock block = render::LayoutText(runs, box, BrowserFonts{});
    // Without ink, `drawn` stays false while token and key are already stored, so later frames get
    // the empty answer without a new layout.
    if (block.lines.empty() || block.bounds.width <= 0 || block.bounds.height <= 0) return {};

    nlohmann::json fragments = nlohmann::json::array();
    const std::string labelColor = CssColor(text.color);
    for (const auto& line : block.lines)
        for (const auto& f : line.fragments)
            fragments.push_back({{"t", f.text},
                                 {"s", f.size},
                                 {"x", f.x},
                                 {"b", f.baseline},
                                 {"c", f.color ? CssColor(*f.color) : labelColor}});
    // Whole pixels, rounded up so that no edge is cut: a width of 40.2 gives 41. The bounds kept
    // below use the rounded size, so the quad matches its picture.
    const int w = std::max(1, static_cast<int>(std::ceil(block.bounds.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(block.bounds.height)));
    fl_js_make_label(label.id, w, h, block.bounds.x, block.bounds.y, fragments.dump().c_str());
    label.bounds = {block.bounds.x, block.bounds.y, static_cast<float>(w), static_cast<float>(h)};
    label.drawn = true;
    return {&label, label.bounds};
}

void WebRenderer::EvictLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        LabelPicture& l = it->second;
        // With a limit of 120, a label last used in frame 100 is still kept in frame 180 and goes
        // in frame 240, the next multiple of 60 past the limit.
        if (l.token.expired() || frame_ - l.lastFrame > kLabelIdleFrames) {
            fl_js_free_label(l.id);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

bool WebRenderer::Draw(World& world, float outputScale, bool force) {
    // Advanced before the build, because Label stamps its entries with this number.
    ++frame_;
    outputScale = std::clamp(outputScale, 0.25f, 4.0f);
    const render::DrawList& list = builder_.Build(world, *this, outputScale);
    // Comes after the build, so labels in the current list carry this frame's number and their
    // handles stay valid for the loop below.
    if (frame_ % 60 == 0) EvictLabels();

    quads_.clear();
    for (const render::Quad& q : list.quads) {
        float id = 0;
        // The kind tells which struct the untyped handle points to: Picture hands out a
        // PictureEntry, Label a LabelPicture. Other kinds keep id 0.
        if (q.kind == render::Quad::Kind::Picture)
            id = static_cast<float>(static_cast<const PictureEntry*>(q.handle)->id);
        else if (q.kind == render::Quad::Kind::Label)
            id = static_cast<float>(static_cast<const LabelPicture*>(q.handle)->id);
        const float rec[kQuadFloats] = {static_cast<float>(q.kind),
                                        id,
                                        q.opaque ? 1.0f : 0.0f,
                                        q.corners[0].x,
                                        q.corners[0].y,
                                        q.corners[1].x,
                                        q.corners[1].y,
                                        q.corners[2].x,
                                        q.corners[2].y,
                                        q.corners[3].x,
                                        q.corners[3].y,
                                        q.uv.x,
                                        q.uv.y,
                                        q.uv.width,
                                        q.uv.height,
                                        q.color.r,
                                        q.color.g,
                                        q.color.b,
                                        q.color.a};
        quads_.insert(quads_.end(), rec, rec + kQuadFloats);
    }

    // What the frame shows, in one number: every quad, the background, the density, and the
    // pictures made so far (a label redrawn keeps its id).
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(quads_.data(), quads_.size() * sizeof(float));
    mix(&list.background, sizeof list.background);
    mix(&outputScale, sizeof outputScale);
    // A redrawn label or newly decoded picture can leave every quad unchanged, so these counts are
    // what makes the signature differ.
    std::size_t made[2] = {labelsRasterised_, picturesDecoded_};
    mix(made, sizeof made);
    // `drawn_` makes sure the first frame is drawn whatever its hash.
    if (drawn_ && h == signature_ && !force) return false;
    signature_ = h;
    drawn_ = true;
    fl_js_draw_frame(quads_.data(), static_cast<int>(quads_.size() / kQuadFloats),
                     list.background.r, list.background.g, list.background.b);
    return true;
}

}  // namespace engine::web
