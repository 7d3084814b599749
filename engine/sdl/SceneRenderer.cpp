#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::sdl {
namespace {

constexpr long kLabelIdleFrames = 120;  // a label not drawn for this long gives its picture back
constexpr float kPressedShade = 0.8f;
constexpr float kDisabledShade = 0.55f;
constexpr float kPressedShift = 4;

Rgba Mul(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

SDL_Color ToColor(Rgba c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::uint32_t PackRgb(Rgba c) {
    SDL_Color b = ToColor(c);
    return (std::uint32_t(b.r) << 16) | (std::uint32_t(b.g) << 8) | b.b;
}

float Distance(SDL_FPoint a, SDL_FPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontChoice font)
    : renderer_(renderer), textures_(renderer), fonts_(std::move(font)) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [text, label] : labels_)
        if (label.texture) SDL_DestroyTexture(label.texture);
}

SDL_FPoint SceneRenderer::ToScreen(Vec3 p, bool overlay, float shiftY) const {
    // Engine screens count y up from the bottom; SDL counts down from the top.
    Vec3 s = overlay ? p : camera_->WorldToScreenPoint(p);
    return {s.x, kScreenHeight - s.y + shiftY};
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, const SDL_FPoint c[4], Rect uv, Rgba color,
                             bool opaque) {
    Quad q{texture, {c[0], c[1], c[2], c[3]}, uv, ToColor(color), opaque};
    if (q.color.a == 0) return;
    quads_.push_back(q);
}

void SceneRenderer::RenderQuad(const Quad& q) {
    // Corners bottom-left, bottom-right, top-right, top-left of the picture; uv.y is its top edge.
    SDL_Texture* texture = q.texture;
    const SDL_FPoint* c = q.corners;
    const Rect& uv = q.uv;
    const SDL_Color col = q.color;
    const bool opaque = q.opaque;
    if (!texture) {
        SDL_Vertex v[4] = {
            {c[0], col, {0, 0}}, {c[1], col, {0, 0}}, {c[2], col, {0, 0}}, {c[3], col, {0, 0}}};
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
        return;
    }
    // Pictures go through the copy with rotation rather than through geometry: the software
    // renderer takes a textured quad turned by a quarter for an upright one and maps it wrongly.
    // Everything drawn is a rectangle under rotation and scale, which the copy covers exactly.
    SDL_FPoint ex{c[1].x - c[0].x, c[1].y - c[0].y};  // the picture's rightwards edge
    SDL_FPoint ey{c[3].x - c[0].x, c[3].y - c[0].y};  // its upwards edge
    float w = std::hypot(ex.x, ex.y), h = std::hypot(ey.x, ey.y);
    if (w <= 0 || h <= 0) return;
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
    if (src.w <= 0 || src.h <= 0) return;
    float cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4,
          cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    double angle = std::atan2(ex.y, ex.x) * 180.0 / 3.14159265358979323846;
    SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(texture, col.a);
    // Blending an opaque picture changes nothing but costs the software renderer a lot.
    SDL_SetTextureBlendMode(texture,
                            opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::Draw(World& world) {
    Prepare(world);
    Render();
}

bool SceneRenderer::DrawIfChanged(World& world) {
    std::uint64_t before = signature_;
    Prepare(world);
    if (rendered_ && signature_ == before) return false;
    Render();
    return true;
}

void SceneRenderer::Prepare(World& world) {
    world_ = &world;
    camera_ = Camera::main();
    ++frame_;

    // Labels are rasterised at the pixel density they end up at.
    int outW = 0, outH = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
    else
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (outW > 0 && outH > 0)
        outputScale_ = std::clamp(std::min(outW / kScreenWidth, outH / kScreenHeight), 0.25f, 4.0f);
    background_ = ToColor(camera_->background);

    items_.clear();
    quads_.clear();
    seq_ = 0;
    for (Scene* scene : {world.activeScene(), world.keptScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->RootObjects()) Collect(root, nullptr, nullptr, Look{});
    }
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, a.seq) < std::tie(b.layer, b.order, b.seq);
    });
    for (const Item& item : items_) DrawItem(item);
    if (frame_ % 60 == 0) EvictLabels();

    // What the frame shows, in one number: every quad, the background, the output size, and
    // the pictures made so far (a new label picture may reuse a freed one's address).
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const Quad& q : quads_) {
        mix(&q.texture, sizeof q.texture);
        mix(q.corners, sizeof q.corners);
        mix(&q.uv, sizeof q.uv);
        mix(&q.color, sizeof q.color);
    }
    mix(&background_, sizeof background_);
    mix(&outW, sizeof outW);
    mix(&outH, sizeof outH);
    std::size_t made[2] = {labelsRasterised_, textures_.loads()};
    mix(made, sizeof made);
    signature_ = h;
}

void SceneRenderer::Render() {
    // Black bars outside the logical screen, the camera's background inside it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_FRect screen{0, 0, kScreenWidth, kScreenHeight};
    SDL_RenderFillRectF(renderer_, &screen);
    for (const Quad& q : quads_) RenderQuad(q);
    rendered_ = true;
}

void SceneRenderer::Collect(GameObject* obj, const Canvas* nearest, const Canvas* outer,
                            Look look) {
    if (!obj->activeInHierarchy() || obj->destroyed()) return;
    if (auto* c = obj->GetComponent<Canvas>()) {
        if (!c->enabled()) return;  // a disabled canvas hides its whole tree
        nearest = c;
        if (!outer) outer = c;
    }
    const Look parentLook = look;
    int buttonState = 0;
    if (auto* button = obj->GetComponent<Button>(); button && button->isActiveAndEnabled()) {
        if (!button->interactable) {
            buttonState = 2;
            look.tint = Mul(look.tint, {kDisabledShade, kDisabledShade, kDisabledShade, 1});
        } else if (button->pressed()) {
            buttonState = 1;
            look.tint = Mul(look.tint, {kPressedShade, kPressedShade, kPressedShade, 1});
            look.shiftY += kPressedShift;
        }
    }
    for (const auto& owned : obj->components()) {
        Component* comp = owned.get();
        if (comp->destroyed()) continue;
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(comp)) {
            if (sprite->isActiveAndEnabled())
                items_.push_back({0, sprite->sortingOrder, ++seq_, Kind::Sprite, comp, false, look,
                                  parentLook, buttonState});
            continue;
        }
        auto* graphic = dynamic_cast<Graphic*>(comp);
        if (!graphic) continue;
        ++seq_;
        if (!outer || !graphic->isActiveAndEnabled()) continue;  // UI draws only inside a canvas
        Kind kind;
        if (dynamic_cast<Text*>(graphic))
            kind = Kind::Text;
        else if (dynamic_cast<Slider*>(graphic))
            kind = Kind::Slider;
        else if (dynamic_cast<Image*>(graphic))
            kind = Kind::Image;
        else
            continue;
        const bool overlay = outer->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        items_.push_back({overlay ? 1 : 0, nearest->sortingOrder, seq_, kind, comp, overlay, look,
                          parentLook, buttonState});
    }
    for (Transform* child : obj->transform()->children())
        Collect(child->gameObject(), nearest, outer, look);
}

void SceneRenderer::DrawItem(const Item& item) {
    switch (item.kind) {
        case Kind::Sprite:
            DrawSprite(item);
            break;
        case Kind::Image:
            DrawImage(item);
            break;
        case Kind::Slider:
            DrawSlider(item);
            break;
        case Kind::Text:
            DrawText(item);
            break;
    }
}

void SceneRenderer::DrawSprite(const Item& item) {
    auto* sr = static_cast<SpriteRenderer*>(item.component);
    const Sprite* sprite = sr->sprite.get();
    if (!sprite || !sprite->texture) return;
    Rgba color = Mul(sr->color, item.look.tint);
    if (color.a <= 0) return;
    const TextureCache::Entry* tex = textures_.Get(*sprite->texture);
    if (!tex) return;

    // The sprite rectangle is in the texture's listed pixels, y up from the bottom; an empty
    // rectangle means the whole picture.
    float texW = sprite->texture->width > 0 ? static_cast<float>(sprite->texture->width)
                                            : static_cast<float>(tex->width);
    float texH = sprite->texture->height > 0 ? static_cast<float>(sprite->texture->height)
                                             : static_cast<float>(tex->height);
    Rect rect = sprite->rect;
    if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, texW, texH};
    float w = rect.width / sprite->pixelsPerUnit, h = rect.height / sprite->pixelsPerUnit;

    // Mirroring flips the picture about the pivot, and the pivot with it.
    float px = sr->flipX ? 1 - sprite->pivot.x : sprite->pivot.x;
    float left = -px * w, right = (1 - px) * w;
    float bottom = -sprite->pivot.y * h, top = (1 - sprite->pivot.y) * h;
    Rect uv{rect.x / texW, 1 - rect.yMax() / texH, rect.width / texW, rect.height / texH};
    if (sr->flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};

    const Transform* t = sr->transform();
    SDL_FPoint c[4] = {ToScreen(t->TransformPoint({left, bottom, 0}), false, item.look.shiftY),
                       ToScreen(t->TransformPoint({right, bottom, 0}), false, item.look.shiftY),
                       ToScreen(t->TransformPoint({right, top, 0}), false, item.look.shiftY),
                       ToScreen(t->TransformPoint({left, top, 0}), false, item.look.shiftY)};
    DrawQuad(tex->texture, c, uv, color, tex->opaque);
}

void SceneRenderer::DrawImage(const Item& item) {
    auto* image = static_cast<Image*>(item.component);
    auto* rt = image->GetComponent<RectTransform>();
    if (!rt) return;
    Look look = item.look;
    std::shared_ptr<const Texture> texture = image->texture;
    // A button picture with a pressed or disabled variant in the manifest ("ButtonPressed",
    // "ButtonDisabled") shows the variant instead of a shaded copy.
    if (texture && item.buttonState != 0) {
        const char* suffix = item.buttonState == 1 ? "Pressed" : "Disabled";
        if (auto variant = world_->resources().LoadTexture(texture->name + suffix)) {
            texture = variant;
            look.tint = item.parentLook.tint;
        }
    }
    Rgba color = Mul(image->color, look.tint);
    if (color.a <= 0) return;
    const TextureCache::Entry* tex = texture ? textures_.Get(*texture) : nullptr;
    if (texture && !tex) return;

    Rect r = rt->rect();
    if (tex && image->preserveAspect && r.width > 0 && r.height > 0) {
        float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    const Transform* t = image->transform();
    SDL_FPoint c[4] = {
        ToScreen(t->TransformPoint({r.x, r.y, 0}), item.overlay, look.shiftY),
        ToScreen(t->TransformPoint({r.xMax(), r.y, 0}), item.overlay, look.shiftY),
        ToScreen(t->TransformPoint({r.xMax(), r.yMax(), 0}), item.overlay, look.shiftY),
        ToScreen(t->TransformPoint({r.x, r.yMax(), 0}), item.overlay, look.shiftY)};
    DrawQuad(tex ? tex->texture : nullptr, c, {0, 0, 1, 1}, color, tex && tex->opaque);
}

void SceneRenderer::DrawSlider(const Item& item) {
    auto* slider = static_cast<Slider*>(item.component);
    auto* rt = slider->GetComponent<RectTransform>();
    if (!rt) return;
    const Transform* t = slider->transform();
    auto quad = [&](Rect r, Rgba color) {
        if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
        SDL_FPoint c[4] = {
            ToScreen(t->TransformPoint({r.x, r.y, 0}), item.overlay, item.look.shiftY),
            ToScreen(t->TransformPoint({r.xMax(), r.y, 0}), item.overlay, item.look.shiftY),
            ToScreen(t->TransformPoint({r.xMax(), r.yMax(), 0}), item.overlay, item.look.shiftY),
            ToScreen(t->TransformPoint({r.x, r.yMax(), 0}), item.overlay, item.look.shiftY)};
        DrawQuad(nullptr, c, {0, 0, 1, 1}, color);
    };
    Rect r = rt->rect();
    quad(r, Mul(slider->color, item.look.tint));
    quad({r.x, r.y, r.width * slider->normalizedValue(), r.height},
         Mul(slider->fillColor, item.look.tint));
}

void SceneRenderer::DrawText(const Item& item) {
    auto* text = static_cast<Text*>(item.component);
    auto* rt = text->GetComponent<RectTransform>();
    if (!rt || text->text().empty()) return;
    float alpha = text->color.a * item.look.tint.a;
    if (alpha <= 0) return;

    // Pixels per label unit where the label ends up on screen.
    const Transform* t = text->transform();
    Rect r = rt->rect();
    SDL_FPoint p0 = ToScreen(t->TransformPoint({r.x, r.y, 0}), item.overlay, 0);
    float scale = 0;
    if (r.width > 0)
        scale = Distance(p0, ToScreen(t->TransformPoint({r.xMax(), r.y, 0}), item.overlay, 0)) /
                r.width;
    else if (r.height > 0)
        scale = Distance(p0, ToScreen(t->TransformPoint({r.x, r.yMax(), 0}), item.overlay, 0)) /
                r.height;
    int scale100 = static_cast<int>(std::lround(scale * outputScale_ * 100));
    if (scale100 <= 0) return;
    float rasterScale = static_cast<float>(scale100) / 100;

    LabelKey key{text->version(),
                 text->fontSize,
                 PackRgb(text->color),
                 static_cast<int>(std::lround(r.width * rasterScale)),
                 static_cast<int>(std::lround(r.height * rasterScale)),
                 scale100,
                 static_cast<int>(text->alignment),
                 text->wrap,
                 text->richText};
    Label* label = LabelFor(*text, key, rasterScale);
    if (!label || !label->texture) return;

    // The picture's box, from label pixels (top-left, y down) back to the label's local space.
    const Rect& b = label->bounds;
    float left = r.x + b.x / rasterScale, right = r.x + b.xMax() / rasterScale;
    float top = r.yMax() - b.y / rasterScale, bottom = r.yMax() - b.yMax() / rasterScale;
    float shift = item.look.shiftY;
    SDL_FPoint c[4] = {ToScreen(t->TransformPoint({left, bottom, 0}), item.overlay, shift),
                       ToScreen(t->TransformPoint({right, bottom, 0}), item.overlay, shift),
                       ToScreen(t->TransformPoint({right, top, 0}), item.overlay, shift),
                       ToScreen(t->TransformPoint({left, top, 0}), item.overlay, shift)};
    // Colours are in the picture; the tint and the alpha are applied here.
    Rgba mod = item.look.tint;
    mod.a = alpha;
    DrawQuad(label->texture, c, {0, 0, 1, 1}, mod);
}

SceneRenderer::Label* SceneRenderer::LabelFor(const Text& text, const LabelKey& key, float scale) {
    auto [it, fresh] = labels_.try_emplace(&text);
    Label& label = it->second;
    label.lastFrame = frame_;
    // A freed label's address may be taken by a new one: its life token tells them apart.
    bool same = !fresh && !label.token.expired() && label.key == key;
    if (same) return &label;

    if (label.texture) SDL_DestroyTexture(label.texture);
    label = {};
    label.token = text.LifeToken();
    label.key = key;
    label.lastFrame = frame_;
    ++labelsRasterised_;

    std::vector<RichRun> runs = text.runs();
    for (auto& run : runs) run.size *= scale;
    LayoutBox box{static_cast<float>(key.boxW), static_cast<float>(key.boxH), text.wrap,
                  text.alignment};
    TextBlock block = LayoutText(runs, box, fonts_);
    if (block.lines.empty() || block.bounds.width <= 0 || block.bounds.height <= 0) return &label;
    Rgba rgb = text.color;
    rgb.a = 1;
    SDL_Surface* surface = RasteriseBlock(fonts_, block, rgb);
    if (!surface) return &label;
    label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    label.bounds = {block.bounds.x, block.bounds.y, static_cast<float>(surface->w),
                    static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (label.texture) {
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
    }
    return &label;
}

void SceneRenderer::EvictLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        Label& l = it->second;
        if (l.token.expired() || frame_ - l.lastFrame > kLabelIdleFrames) {
            if (l.texture) SDL_DestroyTexture(l.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
