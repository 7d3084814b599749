#include "engine/sdl/ScreenDamage.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Output pixels around a quad's box that it may still touch: linear filtering reaches a pixel
// past the edge, and the renderer rounds the box its own way.
constexpr float kPad = 2;

bool SameLook(const render::Quad& a, const render::Quad& b) {
    using render::ColorByte;
    if (a.kind != b.kind || a.opaque != b.opaque || a.handle != b.handle) return false;
    for (int i = 0; i < 4; ++i)
        if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
    if (a.uv.x != b.uv.x || a.uv.y != b.uv.y || a.uv.width != b.uv.width ||
        a.uv.height != b.uv.height)
        return false;
    // Drawn with colour bytes: a change below a byte changes no pixel.
    return ColorByte(a.color.r) == ColorByte(b.color.r) &&
           ColorByte(a.color.g) == ColorByte(b.color.g) &&
           ColorByte(a.color.b) == ColorByte(b.color.b) &&
           ColorByte(a.color.a) == ColorByte(b.color.a);
}

bool Near(const SDL_Rect& a, const SDL_Rect& b, int gap) {
    return a.x <= b.x + b.w + gap && b.x <= a.x + a.w + gap && a.y <= b.y + b.h + gap &&
           b.y <= a.y + a.h + gap;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SDL_Rect ScreenDamage::Box(const render::Quad& q, const Mapping& m) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& c : q.corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const float ox0 = std::floor((x0 + m.offsetX) * m.scaleX - kPad);
    const float oy0 = std::floor((y0 + m.offsetY) * m.scaleY - kPad);
    const float ox1 = std::ceil((x1 + m.offsetX) * m.scaleX + kPad);
    const float oy1 = std::ceil((y1 + m.offsetY) * m.scaleY + kPad);
    const float w = static_cast<float>(m.width), h = static_cast<float>(m.height);
    // Clamped in floating point first: a quad far off screen must not overflow an int.
    const int ix0 = static_cast<int>(std::clamp(ox0, 0.0f, w));
    const int iy0 = static_cast<int>(std::clamp(oy0, 0.0f, h));
    const int ix1 = static_cast<int>(std::clamp(ox1, 0.0f, w));
    const int iy1 = static_cast<int>(std::clamp(oy1, 0.0f, h));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

void ScreenDamage::Add(const render::Quad& q) {
    const SDL_Rect box = Box(q, mapping_);
    if (box.w > 0 && box.h > 0) rects_.push_back(box);
}

void ScreenDamage::Cover(const std::vector<SDL_Rect>& inexact, int reach, int inside) {
    auto grown = [](const SDL_Rect& r, int by) {
        return SDL_Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
    };
    auto core = [&](const SDL_Rect& r) { return grown(r, -inside); };
    int rounds = 0;
    for (bool grew = true; grew && !whole_; ++rounds) {
        if (rounds == 16) {  // never seen; a safe answer all the same
            whole_ = true;
            break;
        }
        grew = false;
        for (const SDL_Rect& box : inexact) {
            if (box.w <= 0 || box.h <= 0) continue;
            bool reached = false, held = false;
            for (const SDL_Rect& r : rects_) {
                const SDL_Rect near = grown(r, reach), in = core(r);
                reached = reached || SDL_HasIntersection(&box, &near);
                held = held || (box.x >= in.x && box.y >= in.y && box.x + box.w <= in.x + in.w &&
                                box.y + box.h <= in.y + in.h);
            }
            // Cut by the output's edge, a stretch comes out otherwise under any clip too.
            const bool atEdge = box.x <= 0 || box.y <= 0 || box.x + box.w >= mapping_.width ||
                                box.y + box.h >= mapping_.height;
            if (reached && atEdge) {
                whole_ = true;
                break;
            }
            if (reached && !held) {
                SDL_Rect add = grown(box, inside + 1);
                SDL_Rect out{0, 0, mapping_.width, mapping_.height};
                SDL_Rect clipped{};
                if (SDL_IntersectRect(&add, &out, &clipped)) rects_.push_back(clipped);
                grew = true;
            }
        }
        if (grew) Join();
    }
    if (whole_) rects_.clear();
}

void ScreenDamage::Join() {
    // Near or overlapping rectangles become one until no two are near (each pixel is then sent
    // once, and the display gets few requests).
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size();) {
                if (Near(rects_[i], rects_[j], kJoinGap)) {
                    rects_[i] = Union(rects_[i], rects_[j]);
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                } else {
                    ++j;
                }
            }
    }
    if (rects_.size() > kMaxRects) {
        SDL_Rect all = rects_[0];
        for (const SDL_Rect& r : rects_) all = Union(all, r);
        rects_.assign(1, all);
    }
    double area = 0;
    for (const SDL_Rect& r : rects_) area += double(r.w) * double(r.h);
    if (area > kWholeShare * double(mapping_.width) * double(mapping_.height)) whole_ = true;
}

void ScreenDamage::Update(const std::vector<render::Quad>& quads,
                          const std::vector<const void*>& fresh, const Mapping& mapping,
                          bool whole) {
    rects_.clear();
    whole_ = whole || !any_ || !(mapping == mapping_);
    mapping_ = mapping;
    any_ = true;
    if (!whole_) {
        auto isFresh = [&](const void* h) {
            return h && std::find(fresh.begin(), fresh.end(), h) != fresh.end();
        };
        auto same = [&](std::size_t i, std::size_t j) {
            return SameLook(shown_[i], quads[j]) && !isFresh(quads[j].handle);
        };
        // Quads matched in order, each before and now alike; what is left over changed. A quad
        // that came or went in between is skipped by looking a few places ahead.
        std::size_t i = 0, j = 0;
        while (i < shown_.size() && j < quads.size()) {
            if (same(i, j)) {
                ++i, ++j;
                continue;
            }
            std::size_t skipOld = 0, skipNew = 0;
            for (std::size_t d = 1; d <= kLookAhead && !skipOld && !skipNew; ++d) {
                if (i + d < shown_.size() && same(i + d, j))
                    skipOld = d;
                else if (j + d < quads.size() && same(i, j + d))
                    skipNew = d;
            }
            if (skipOld) {
                for (; skipOld > 0; --skipOld) Add(shown_[i++]);
            } else if (skipNew) {
                for (; skipNew > 0; --skipNew) Add(quads[j++]);
            } else {
                Add(shown_[i++]);
                Add(quads[j++]);
            }
        }
        for (; i < shown_.size(); ++i) Add(shown_[i]);
        for (; j < quads.size(); ++j) Add(quads[j]);
        Join();
    }
    if (whole_) rects_.clear();
    shown_.assign(quads.begin(), quads.end());
}

}  // namespace engine::sdl
