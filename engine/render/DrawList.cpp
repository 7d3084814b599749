/*
 * Turns the objects of two scenes into a flat list of quads, back to front. Build resets the list,
 * lets Collect walk the object trees to gather items, sorts them by layer, order and sequence
 * number, then hands each item to the Add function for its kind. Those functions work out four
 * corners in local space and send them through ToScreen; pictures and labels also ask the backend
 * for a handle and are dropped if there is none. Button shading travels down the walk in a Look
 * that is copied at each level, so siblings do not affect each other. The camera, backend and
 * output scale are stored by Build before the walk because the later steps read them.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::render {
namespace {

constexpr float kPressedShade = 0.8f;
constexpr float kDisabledShade = 0.55f;
// Logical screen pixels, added after the y axis has been turned, so a positive value moves the
// picture down.
constexpr float kPressedShift = 4;

// Works channel by channel, so nested tints accumulate: a shade of 0.8 inside one of 0.55 gives
// 0.44.
Rgba Mul(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Red ends up in bits 16 to 23 and blue in the lowest byte, so {1, 0.5, 0} packs to 0xFF8000.
// Alpha is left out; AddText applies it on the quad instead.
std::uint32_t PackRgb(Rgba c) {
    return (std::uint32_t(ColorByte(c.r)) << 16) | (std::uint32_t(ColorByte(c.g)) << 8) |
           ColorByte(c.b);
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in the cast. Rounding is to
// nearest: 0.5 gives 127.5 and so 128.
std::uint8_t ColorByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

const DrawList& DrawListBuilder::Build(World& world, DrawBackend& backend, float outputScale) {
    world_ = &world;
    camera_ = Camera::main();
    backend_ = &backend;
    outputScale_ = outputScale;
    list_.quads.clear();
    list_.background = camera_ ? camera_->background : Rgba{0, 0, 0, 1};
    // The list has already been emptied and given its default background here, so a frame without
    // a camera does not show the previous frame's quads.
    if (!camera_) return list_;  // nothing is seen without a camera

    items_.clear();
    seq_ = 0;
    // The kept scene is walked second and so gets higher sequence numbers: at equal layer and
    // order its items land on top of the active scene's.
    for (Scene* scene : {world.activeScene(), world.keptScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->RootObjects()) Collect(root, nullptr, nullptr, Look{});
    }
    // Later quads cover earlier ones. Each item has its own seq, so the three keys leave no ties
    // and hierarchy order decides between equal sorting orders.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, a.seq) < std::tie(b.layer, b.order, b.seq);
    });
    for (const Item& item : items_) {
        switch (item.kind) {
            case Kind::Sprite:
                AddSprite(item);
                break;
            case Kind::Image:
                AddImage(item);
                break;
            case Kind::Slider:
                AddSlider(item);
                break;
            case Kind::Text:
                AddText(item);
                break;
        }
    }
    return list_;
}

Vec2 DrawListBuilder::ToScreen(Vec3 p, bool overlay, float shiftY) const {
    // Engine screens count y up from the bottom; the list counts down from the top.
    Vec3 s = overlay ? p : camera_->WorldToScreenPoint(p);
    // With a screen height of 1080, a point at y 100 lands at 980, or at 984 when its button is
    // pressed.
    return {s.x, kScreenHeight - s.y + shiftY};
}

void DrawListBuilder::Add(Quad quad) {
    // Tests the alpha as a byte, so anything under half a step of 1/255 is dropped too, although
    // it passed the callers' own test for alpha above zero.
    if (ColorByte(quad.color.a) == 0) return;
    list_.quads.push_back(quad);
}

// Goes depth first, a parent's components before its children, which is what makes seq the
// hierarchy order. `nearest` is the innermost canvas and supplies the sorting order; `outer` is
// the outermost and decides between overlay and world space, so a nested canvas can reorder its
// elements but not change their layer.
void DrawListBuilder::Collect(GameObject* obj, const Canvas* nearest, const Canvas* outer,
                              Look look) {
    if (!obj->activeInHierarchy() || obj->destroyed()) return;
    if (auto* c = obj->GetComponent<Canvas>()) {
        if (!c->enabled()) return;  // a disabled canvas hides its whole tree
        nearest = c;
        if (!outer) outer = c;
    }
    // Saved before this object's own button changes the look, so that AddImage can undo just that
    // button's shade and keep the shades of buttons further up.
    const Look parentLook = look;
    int buttonState = 0;
    if (auto* button = obj->GetComponent<Button>(); button && button->isActiveAndEnabled()) {
        // Disabled is tested first, so a button that is both disabled and pressed shows as
        // disabled and does not shift.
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
        // Counted before the checks below, so skipped graphics leave gaps in the numbering. Gaps
        // are harmless because seq is only compared.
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

void DrawListBuilder::AddSprite(const Item& item) {
    auto* sr = static_cast<SpriteRenderer*>(item.component);
    const Sprite* sprite = sr->sprite.get();
    if (!sprite || !sprite->texture) return;
    Rgba color = Mul(sr->color, item.look.tint);
    // Leaves before the backend is asked, so a faded-out sprite does not request its picture.
    if (color.a <= 0) return;
    const PictureInfo tex = backend_->Picture(*sprite->texture);
    if (!tex.handle) return;

    // The sprite rectangle is in the texture's listed pixels, y up from the bottom; an empty
    // rectangle means the whole picture.
    float texW =
        sprite->texture->width > 0 ? static_cast<float>(sprite->texture->width) : tex.width;
    float texH =
        sprite->texture->height > 0 ? static_cast<float>(sprite->texture->height) : tex.height;
    Rect rect = sprite->rect;
    if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, texW, texH};
    // World units: 200 listed pixels at 100 pixels per unit make a sprite 2 units wide.
    float w = rect.width / sprite->pixelsPerUnit, h = rect.height / sprite->pixelsPerUnit;

    // Mirroring flips the picture about the pivot, and the pivot with it.
    float px = sr->flipX ? 1 - sprite->pivot.x : sprite->pivot.x;
    // Local edges relative to the pivot, which sits at the origin. With a width of 4 and a pivot x
    // of 0.25 they are -1 and 3; flipped, px becomes 0.75 and they are -3 and 1.
    float left = -px * w, right = (1 - px) * w;
    float bottom = -sprite->pivot.y * h, top = (1 - sprite->pivot.y) * h;
    // Turns the y axis, since uv counts from the top. A 64 pixel high rectangle at the bottom of a
    // 256 pixel texture gets y 0.75 and height 0.25. Dividing by the listed size gives fractions
    // that also fit a picture loaded at another size.
    Rect uv{rect.x / texW, 1 - rect.yMax() / texH, rect.width / texW, rect.height / texH};
    // Starts at the right edge and runs backwards; the corners keep their left-to-right order.
    if (sr->flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};

    const Transform* t = sr->transform();
    const float shift = item.look.shiftY;
    Quad q;
    q.kind = Quad::Kind::Picture;
    q.handle = tex.handle;
    q.opaque = tex.opaque;
    q.corners[0] = ToScreen(t->TransformPoint({left, bottom, 0}), false, shift);
    q.corners[1] = ToScreen(t->TransformPoint({right, bottom, 0}), false, shift);
    q.corners[2] = ToScreen(t->TransformPoint({right, top, 0}), false, shift);
    q.corners[3] = ToScreen(t->TransformPoint({left, top, 0}), false, shift);
    q.uv = uv;
    q.color = color;
    q.texture = sprite->texture.get();
    Add(q);
}

void DrawListBuilder::AddImage(const Item& item) {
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
            // Only the tint goes back to the parent's, since the variant already shows the state.
            // The shift stays, so a pressed variant still moves down.
            look.tint = item.parentLook.tint;
        }
    }
    Rgba color = Mul(image->color, look.tint);
    if (color.a <= 0) return;
    PictureInfo tex;
    if (texture) {
        tex = backend_->Picture(*texture);
        // A texture that cannot be drawn drops the image altogether, whereas an image with no
        // texture at all goes on as a plain coloured rectangle.
        if (!tex.handle) return;
    }

    Rect r = rt->rect();
    if (texture && image->preserveAspect && r.width > 0 && r.height > 0) {
        float aspect = tex.width / tex.height;
        // Shrinks the side that is too long and centres the result. A square picture in a 200x100
        // rectangle gets a width of 100 and starts 50 further right.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    const Transform* t = image->transform();
    Quad q;
    q.kind = texture ? Quad::Kind::Picture : Quad::Kind::Plain;
    q.handle = tex.handle;
    q.opaque = texture && tex.opaque;
    q.corners[0] = ToScreen(t->TransformPoint({r.x, r.y, 0}), item.overlay, look.shiftY);
    q.corners[1] = ToScreen(t->TransformPoint({r.xMax(), r.y, 0}), item.overlay, look.shiftY);
    q.corners[2] = ToScreen(t->TransformPoint({r.xMax(), r.yMax(), 0}), item.overlay, look.shiftY);
    q.corners[3] = ToScreen(t->TransformPoint({r.x, r.yMax(), 0}), item.overlay, look.shiftY);
    q.color = color;
    q.texture = texture.get();
    Add(q);
}

void DrawListBuilder::AddSlider(const Item& item) {
    auto* slider = static_cast<Slider*>(item.component);
    auto* rt = slider->GetComponent<RectTransform>();
    if (!rt) return;
    const Transform* t = slider->transform();
    const float shift = item.look.shiftY;
    // Leaves the quad's kind at its default, Plain. The size test also drops the fill when the
    // slider's value is at its minimum and the width comes to zero.
    auto plain = [&](Rect r, Rgba color) {
        if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
        Quad q;
        q.corners[0] = ToScreen(t->TransformPoint({r.x, r.y, 0}), item.overlay, shift);
        q.corners[1] = ToScreen(t->TransformPoint({r.xMax(), r.y, 0}), item.overlay, shift);
        q.corners[2] = ToScreen(t->TransformPoint({r.xMax(), r.yMax(), 0}), item.overlay, shift);
        q.corners[3] = ToScreen(t->TransformPoint({r.x, r.yMax(), 0}), item.overlay, shift);
        q.color = color;
        Add(q);
    };
    Rect r = rt->rect();
    // The background goes in first so that the fill, added next at the same place, covers its left
    // part.
    plain(r, Mul(slider->color, item.look.tint));
    plain({r.x, r.y, r.width * slider->normalizedValue(), r.height},
          Mul(slider->fillColor, item.look.tint));
}

void DrawListBuilder::AddText(const Item& item) {
    auto* text = static_cast<Text*>(item.component);
    auto* rt = text->GetComponent<RectTransform>();
    if (!rt || text->text().empty()) return;
    float alpha = text->color.a * item.look.tint.a;
    if (alpha <= 0) return;

    // Output pixels per label unit where the label ends up on screen.
    const Transform* t = text->transform();
    Rect r = rt->rect();
    Vec2 p0 = ToScreen(t->TransformPoint({r.x, r.y, 0}), item.overlay, 0);
    // Measured as a length between two transformed corners, so it also holds for a rotated label.
    // The height is used only when there is no width to measure; with neither, the scale stays 0
    // and nothing is drawn.
    float scale = 0;
    if (r.width > 0)
        scale = Distance(p0, ToScreen(t->TransformPoint({r.xMax(), r.y, 0}), item.overlay, 0)) /
                r.width;
    else if (r.height > 0)
        scale = Distance(p0, ToScreen(t->TransformPoint({r.x, r.yMax(), 0}), item.overlay, 0)) /
                r.height;
    // Rounded to hundredths so that tiny changes of scale keep the same key: 1.234 becomes 123,
    // and everything below works with 1.23.
    int scale100 = static_cast<int>(std::lround(scale * outputScale_ * 100));
    if (scale100 <= 0) return;
    float rasterScale = static_cast<float>(scale100) / 100;

    // The button tint and the label's alpha are not fields of the key, so shading or fading is
    // done on the quad and does not by itself call for another picture.
    LabelKey key{text->version(),
                 text->fontSize,
                 PackRgb(text->color),
                 static_cast<int>(std::lround(r.width * rasterScale)),
                 static_cast<int>(std::lround(r.height * rasterScale)),
                 scale100,
                 static_cast<int>(text->alignment),
                 text->wrap,
                 text->richText};
    const LabelInfo label = backend_->Label(*text, key);
    if (!label.handle) return;

    // The picture's box, from label pixels (top-left, y down) back to the label's local space.
    const Rect& b = label.bounds;
    // Divides by the rounded scale the picture was laid out at, not the measured one, so the box
    // returns to label units consistently with the key.
    float left = r.x + b.x / rasterScale, right = r.x + b.xMax() / rasterScale;
    float top = r.yMax() - b.y / rasterScale, bottom = r.yMax() - b.yMax() / rasterScale;
    const float shift = item.look.shiftY;
    Quad q;
    q.kind = Quad::Kind::Label;
    q.handle = label.handle;
    q.corners[0] = ToScreen(t->TransformPoint({left, bottom, 0}), item.overlay, shift);
    q.corners[1] = ToScreen(t->TransformPoint({right, bottom, 0}), item.overlay, shift);
    q.corners[2] = ToScreen(t->TransformPoint({right, top, 0}), item.overlay, shift);
    q.corners[3] = ToScreen(t->TransformPoint({left, top, 0}), item.overlay, shift);
    // Colours are in the picture; the tint and the alpha are applied here.
    q.color = item.look.tint;
    q.color.a = alpha;
    q.text = text;
    Add(q);
}

PictureInfo ListedSizes::Picture(const Texture& texture) {
    // The floor of 1 keeps both sizes positive, which AddImage relies on when it divides width by
    // height.
    return {&texture, static_cast<float>(std::max(texture.width, 1)),
            static_cast<float>(std::max(texture.height, 1)), false};
}

LabelInfo ListedSizes::Label(const Text& text, const LabelKey& key) {
    // The box starts at 0,0 with the key's size, so AddText maps it back onto the label's
    // rectangle, up to the rounding to whole pixels.
    return {&text, {0, 0, static_cast<float>(key.boxW), static_cast<float>(key.boxH)}};
}

}  // namespace engine::render
