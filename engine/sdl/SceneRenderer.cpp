#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace engine::sdl {
namespace {

constexpr long kLogicalW = static_cast<long>(kScreenWidth),
               kLogicalH = static_cast<long>(kScreenHeight);
constexpr float kMaxPictureScale = 2;   // pictures are rasterised for at most twice 1920x1080
constexpr long kLabelIdleFrames = 120;  // a label not drawn for this long gives its picture back
// A clip lands within a pixel or so of the changed rectangle it is made from: draws within this
// reach of it are drawn under it, and draws a clip would change must lie this far inside it.
constexpr int kClipReach = 3;
constexpr int kClipInside = 3;

SDL_Color ToColor(Rgba c) {
    using render::ColorByte;
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

// Whether any corner box of the quad reaches the logical screen: the software renderer would
// scale and clip a picture that lies wholly outside it, all for nothing.
bool OnScreen(const render::Quad& q) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& c : q.corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return x1 > 0 && y1 > 0 && x0 < kScreenWidth && y0 < kScreenHeight;
}

// An upright opaque quad over the whole logical screen: an opaque picture at full strength, or
// an opaque plain rectangle.
bool CoversScreen(const render::Quad& q) {
    if (q.kind == render::Quad::Kind::Label || render::ColorByte(q.color.a) != 255) return false;
    if (q.kind == render::Quad::Kind::Picture && (!q.opaque || !q.handle)) return false;
    const Vec2* c = q.corners;  // bottom-left, bottom-right, top-right, top-left
    const bool upright =
        c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    if (!upright) return false;
    float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    return x0 <= 0 && y0 <= 0 && x1 >= kScreenWidth && y1 >= kScreenHeight;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontChoice font)
    : renderer_(renderer), textures_(renderer), fonts_(std::move(font)), plains_(renderer) {
    // The software renderer stretches a scaled picture anew in every frame, and mirrors it
    // through a slow path that misplaces it on a letterboxed output: it draws copies made at the
    // drawn size instead. A GPU scales and mirrors for free.
    SDL_RendererInfo info{};
    sizedCopies_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                   std::string_view(info.name) == "software";
    copiesPossible_ = sizedCopies_;
    textures_.SetReadable(sizedCopies_);
    // A window without alpha (the usual X11 one) takes opaque pictures fastest in its own format.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer); window && sizedCopies_) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format))
            textures_.SetSolidFormat(format);
    }
}

SceneRenderer::~SceneRenderer() {
    for (auto& [text, label] : labels_)
        if (label.texture) SDL_DestroyTexture(label.texture);
}

bool SceneRenderer::PlanQuad(const render::Quad& q, DrawOp& op) {
    // Corners bottom-left, bottom-right, top-right, top-left of the picture; uv.y is its top edge.
    auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(q.handle));
    SDL_FPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = {q.corners[i].x, q.corners[i].y};
    const Rect& uv = q.uv;
    const SDL_Color col = ToColor(q.color);
    const bool opaque = q.opaque;
    if (!texture) {
        const bool upright =
            c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
        op.blend = col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (sizedCopies_ && upright &&
            plains_.Plan(std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y),
                         std::max(c[0].x, c[1].x), std::max(c[0].y, c[3].y), col, scaleX_, scaleY_,
                         op.texture, op.dst)) {
            op.type = DrawOp::Type::Copy;  // drawn 1:1
            op.exact = true;
            return true;
        }
        // A plain rectangle takes the renderer's blend mode: none where it is opaque.
        op.type = DrawOp::Type::Geometry;
        for (int i = 0; i < 4; ++i) op.vertices[i] = {c[i], col, {0, 0}};
        return true;
    }
    // Pictures go through the copy with rotation rather than through geometry: the software
    // renderer takes a textured quad turned by a quarter for an upright one and maps it wrongly.
    // Everything drawn is a rectangle under rotation and scale, which the copy covers exactly.
    SDL_FPoint ex{c[1].x - c[0].x, c[1].y - c[0].y};  // the picture's rightwards edge
    SDL_FPoint ey{c[3].x - c[0].x, c[3].y - c[0].y};  // its upwards edge
    float w = std::hypot(ex.x, ex.y), h = std::hypot(ey.x, ey.y);
    if (w <= 0 || h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    // With y down, an unmirrored picture has its up edge a quarter turn anticlockwise of its right.
    if (ex.x * ey.y - ex.y * ey.x > 0) flip ^= SDL_FLIP_VERTICAL;
    if (uv.width < 0) flip ^= SDL_FLIP_HORIZONTAL;
    if (uv.height < 0) flip ^= SDL_FLIP_VERTICAL;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float u0 = std::min(uv.x, uv.xMax()), v0 = std::min(uv.y, uv.yMax());
    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                 static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                 static_cast<int>(std::lround(std::abs(uv.width) * static_cast<float>(tw))),
                 static_cast<int>(std::lround(std::abs(uv.height) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0) return false;
    float cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4,
          cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    double angle = std::atan2(ex.y, ex.x) * 180.0 / 3.14159265358979323846;
    // Blending an opaque picture changes nothing but costs the software renderer a lot.
    const SDL_BlendMode blend = opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (sizedCopies_ && q.kind == render::Quad::Kind::Picture && ex.y == 0 && ey.x == 0 &&
        ex.x > 0) {
        // Upright: the renderer would draw it at its rectangle's pixel size, which a copy of
        // that size (mirrored as drawn) gives with a plain blit. A mirrored picture is always
        // drawn from a copy, so that it lands where the renderer puts unmirrored ones.
        const int outW = static_cast<int>(dst.w * scaleX_);
        const int outH = static_cast<int>(dst.h * scaleY_);
        const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
        const bool mirrored = mirrorX || mirrorY;
        const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= kScreenWidth &&
                            dst.y + dst.h <= kScreenHeight;
        if (outW > 0 && outH > 0 && (mirrored || (inside && (outW != src.w || outH != src.h))))
            if (SDL_Texture* copy =
                    textures_.SizedCopy(texture, src, outW, outH, mirrorX, mirrorY, mirrored)) {
                op.type = DrawOp::Type::Copy;  // at the copy's own size
                op.texture = copy;
                op.dst = dst;
                op.color = col;
                op.blend = blend;
                op.exact = true;
                return true;
            }
    }
    if (blend == SDL_BLENDMODE_NONE && col.r == 255 && col.g == 255 && col.b == 255 &&
        flip == SDL_FLIP_NONE && toWindow_)
        if (SDL_Texture* solid = textures_.Solid(texture)) texture = solid;
    op.type = DrawOp::Type::CopyEx;
    op.texture = texture;
    op.src = src;
    op.dst = dst;
    op.angle = angle;
    op.flip = flip;
    op.color = col;
    op.blend = blend;
    // Unturned, unmirrored and at its own size it is a plain blit, which a clip cuts without
    // changing a pixel; a stretch starts its sampling elsewhere when cut.
    op.exact = angle == 0 && flip == SDL_FLIP_NONE && static_cast<int>(dst.w * scaleX_) == src.w &&
               static_cast<int>(dst.h * scaleY_) == src.h;
    op.turned = angle != 0 || flip != SDL_FLIP_NONE;
    return true;
}

void SceneRenderer::Execute(const DrawOp& op) {
    switch (op.type) {
        case DrawOp::Type::Geometry: {
            SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, op.vertices, 4, kIndices, 6);
            return;
        }
        case DrawOp::Type::Copy:
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            SDL_RenderCopyF(renderer_, op.texture, nullptr, &op.dst);
            return;
        case DrawOp::Type::CopyEx:
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, op.angle, nullptr,
                              static_cast<SDL_RendererFlip>(op.flip));
            return;
    }
}

void SceneRenderer::Draw(World& world) {
    Prepare(world);
    drawWhole_ = true;
    Render();
}

void SceneRenderer::Present() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!partialPresent_ || !window || damage_.whole()) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws into the window's surface: once its queued drawing is done,
    // the changed parts of that surface are what the display needs.
    SDL_RenderFlush(renderer_);
    const auto& rects = damage_.rects();
    if (!rects.empty() &&
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
        SDL_RenderPresent(renderer_);
}

bool SceneRenderer::DrawIfChanged(World& world) {
    std::uint64_t before = signature_;
    Prepare(world);
    if (rendered_ && signature_ == before) return false;
    Render();
    return true;
}

void SceneRenderer::Prepare(World& world) {
    ++frame_;
    // What the last frame did not use goes first, while the caches are over their bounds; the
    // last frame's list (and its picture handles) is rebuilt below.
    textures_.Trim();
    fonts_.Trim();

    // Labels are rasterised at the pixel density they end up at.
    int outW = 0, outH = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
    else
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // The logical screen fills the output exactly when their shapes agree: no bars to clear.
    noBars_ =
        outW > 0 && static_cast<long>(outW) * kLogicalH == static_cast<long>(outH) * kLogicalW;
    if (outW > 0 && outH > 0)
        outputScale_ = std::clamp(std::min(outW / kScreenWidth, outH / kScreenHeight), 0.25f, 4.0f);
    textures_.SetScale(std::min(outputScale_, kMaxPictureScale));
    textures_.TakePreloaded();
    if (preload_ && frame_ > 1 && preloadedScale_ != textures_.scale()) {
        // After the first frame: every listed picture, on a background thread, so that the
        // scenes to come find theirs ready.
        preloadedScale_ = textures_.scale();
        textures_.Preload(world.resources().ListedTextures());
    }
    const render::DrawList* built = &builder_.Build(world, *this, outputScale_);
    // The pictures the frame showed for the first time are rasterised together, then the list
    // is made again with them.
    if (textures_.LoadWanted()) built = &builder_.Build(world, *this, outputScale_);
    const render::DrawList& list = *built;
    background_ = ToColor(list.background);
    if (frame_ % 60 == 0) EvictLabels();

    // What the frame shows, in one number: every quad, the background, the output size, and
    // the pictures made so far (a new label picture may reuse a freed one's address).
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const render::Quad& q : list.quads) {
        const SDL_Color color = ToColor(q.color);
        mix(&q.handle, sizeof q.handle);
        mix(q.corners, sizeof q.corners);
        mix(&q.uv, sizeof q.uv);
        mix(&color, sizeof color);
    }
    mix(&background_, sizeof background_);
    mix(&outW, sizeof outW);
    mix(&outH, sizeof outH);
    std::size_t made[2] = {labelsRasterised_, textures_.loads()};
    mix(made, sizeof made);
    signature_ = h;
}

void SceneRenderer::Render() {
    const auto& quads = builder_.list().quads;
    // What lies under the last opaque quad that covers the whole logical screen is never seen.
    std::size_t first = 0;
    for (std::size_t i = quads.size(); i-- > 0;)
        if (CoversScreen(quads[i])) {
            first = i;
            break;
        }
    const bool covered = first < quads.size() && CoversScreen(quads[first]);
    SDL_RenderGetScale(renderer_, &scaleX_, &scaleY_);
    toWindow_ = SDL_GetRenderTarget(renderer_) == nullptr;
    const ScreenDamage::Mapping mapping = OutputMapping();
    ops_.clear();
    for (std::size_t i = first; i < quads.size(); ++i) {
        if (!OnScreen(quads[i])) continue;
        DrawOp op;
        if (!PlanQuad(quads[i], op)) continue;
        op.box = ScreenDamage::Box(quads[i], mapping);
        ops_.push_back(op);
    }
    UpdateDamage(covered, mapping);

    // Black bars outside the logical screen, the camera's background inside it, both opaque:
    // filled without blending, which would cost the software renderer a pass over every pixel.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (damage_.whole() || !partialPresent_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (!covered || !noBars_) SDL_RenderClear(renderer_);
        if (!covered) {
            SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
            SDL_FRect screen{0, 0, kScreenWidth, kScreenHeight};
            SDL_RenderFillRectF(renderer_, &screen);
        }
        for (const DrawOp& op : ops_) Execute(op);
    } else {
        // The window's surface still holds the last frame: only the changed parts are drawn
        // again, each under a clip, with every draw that reaches it (a plain blit cut by a clip
        // gives the same pixels; the other draws lie wholly inside one part).
        const int reach = kClipReach + static_cast<int>(std::ceil(std::max(scaleX_, scaleY_)));
        for (const SDL_Rect& r : damage_.rects()) {
            const float x0 = std::floor(float(r.x) / scaleX_ - mapping.offsetX);
            const float y0 = std::floor(float(r.y) / scaleY_ - mapping.offsetY);
            const float x1 = std::ceil(float(r.x + r.w) / scaleX_ - mapping.offsetX);
            const float y1 = std::ceil(float(r.y + r.h) / scaleY_ - mapping.offsetY);
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0),
                                static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(renderer_, &clip);
            // The clear ignores a clip: a fill over everything, bars included, takes it.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            const SDL_FRect all{-kScreenWidth, -kScreenHeight, 3 * kScreenWidth, 3 * kScreenHeight};
            SDL_RenderFillRectF(renderer_, &all);
            if (!covered) {
                SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
                SDL_FRect screen{0, 0, kScreenWidth, kScreenHeight};
                SDL_RenderFillRectF(renderer_, &screen);
            }
            const SDL_Rect near{r.x - reach, r.y - reach, r.w + 2 * reach, r.h + 2 * reach};
            for (const DrawOp& op : ops_) {
                if (!SDL_HasIntersection(&op.box, &near)) continue;
                if (op.exact) {
                    Execute(op);
                    continue;
                }
                // A stretch comes out otherwise under any clip, even one it lies inside: it is
                // drawn unclipped, wholly inside this part (so drawn here alone).
                SDL_RenderSetClipRect(renderer_, nullptr);
                Execute(op);
                SDL_RenderSetClipRect(renderer_, &clip);
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    textures_.FrameDrawn();
    plains_.FrameDrawn();
    rendered_ = true;
}

ScreenDamage::Mapping SceneRenderer::OutputMapping() const {
    ScreenDamage::Mapping m;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!window || !toWindow_) return m;
    int winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_, &m.width, &m.height);
    SDL_GetWindowSize(window, &winW, &winH);
    if (winW != m.width || winH != m.height) return {};  // window points are not pixels
    int x0 = 0, y0 = 0;
    SDL_RenderLogicalToWindow(renderer_, 0, 0, &x0, &y0);  // the bars' width and height
    m.scaleX = scaleX_;
    m.scaleY = scaleY_;
    m.offsetX = scaleX_ > 0 ? float(x0) / scaleX_ : 0;
    m.offsetY = scaleY_ > 0 ? float(y0) / scaleY_ : 0;
    return m;
}

void SceneRenderer::UpdateDamage(bool covered, const ScreenDamage::Mapping& mapping) {
    // Only the software renderer keeps the last frame in the window's surface; a GPU renderer's
    // back buffer holds an older one.
    partialPresent_ = copiesPossible_ && toWindow_ && mapping.width > 0 && mapping.height > 0;
    // What the quads do not show changes everything: the background, the bars, new pictures.
    const std::uint32_t look = (std::uint32_t(background_.r) << 24) |
                               (std::uint32_t(background_.g) << 16) |
                               (std::uint32_t(background_.b) << 8) | (covered ? 1u : 0u);
    const bool whole =
        drawWhole_ || !partialPresent_ || look != lookDrawn_ || textures_.loads() != loadsDrawn_;
    damage_.Update(builder_.list().quads, freshLabels_, mapping, whole);
    freshLabels_.clear();
    loadsDrawn_ = textures_.loads();
    lookDrawn_ = look;
    drawWhole_ = false;
    // The renderer's own turning and mirroring is misplaced on a letterboxed output (away from
    // the quad's box): a frame with such a draw, and the frame after it, are sent whole.
    const bool turnedBefore = turnedDrawn_;
    turnedDrawn_ =
        std::any_of(ops_.begin(), ops_.end(), [](const DrawOp& op) { return op.turned; });
    if (turnedBefore || turnedDrawn_) damage_.SetWhole();
    if (damage_.whole()) return;
    inexact_.clear();
    for (const DrawOp& op : ops_) {
        if (op.turned) {
            damage_.SetWhole();
            return;
        }
        if (!op.exact) inexact_.push_back(op.box);
    }
    const int reach = kClipReach + static_cast<int>(std::ceil(std::max(scaleX_, scaleY_)));
    if (!inexact_.empty()) damage_.Cover(inexact_, reach, kClipInside);
}

render::PictureInfo SceneRenderer::Picture(const Texture& texture) {
    const TextureCache::Entry* tex = textures_.Find(texture);
    if (!tex || !tex->texture) return {};
    return {tex->texture, static_cast<float>(tex->width), static_cast<float>(tex->height),
            tex->opaque};
}

render::LabelInfo SceneRenderer::Label(const Text& text, const LabelKey& key) {
    auto [it, fresh] = labels_.try_emplace(&text);
    LabelPicture& label = it->second;
    label.lastFrame = frame_;
    // A freed label's address may be taken by a new one: its life token tells them apart.
    bool same = !fresh && !label.token.expired() && label.key == key;
    if (same) return {label.texture, label.bounds};

    if (label.texture) SDL_DestroyTexture(label.texture);
    label = {};
    label.token = text.LifeToken();
    label.key = key;
    label.lastFrame = frame_;
    ++labelsRasterised_;

    const float scale = key.scale();
    std::vector<RichRun> runs = text.runs();
    for (auto& run : runs) run.size *= scale;
    LayoutBox box{static_cast<float>(key.boxW), static_cast<float>(key.boxH), text.wrap,
                  text.alignment};
    TextBlock block = LayoutText(runs, box, fonts_);
    if (block.lines.empty() || block.bounds.width <= 0 || block.bounds.height <= 0) return {};
    Rgba rgb = text.color;
    rgb.a = 1;
    SDL_Surface* surface = RasteriseBlock(fonts_, block, rgb);
    if (!surface) return {};
    label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (label.texture) freshLabels_.push_back(label.texture);
    label.bounds = {block.bounds.x, block.bounds.y, static_cast<float>(surface->w),
                    static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (label.texture) {
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
    }
    return {label.texture, label.bounds};
}

std::size_t SceneRenderer::labelBytes() const {
    std::size_t n = 0;
    for (const auto& [text, label] : labels_)
        if (label.texture)
            n += static_cast<std::size_t>(label.bounds.width) *
                 static_cast<std::size_t>(label.bounds.height) * 4;
    return n;
}

void SceneRenderer::EvictLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        LabelPicture& l = it->second;
        if (l.token.expired() || frame_ - l.lastFrame > kLabelIdleFrames) {
            if (l.texture) SDL_DestroyTexture(l.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
