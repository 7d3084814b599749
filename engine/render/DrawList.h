#pragma once
// One frame of the loaded scenes as a list of screen-space quads, for any backend to execute:
// pictures (sprites, images, button variants), plain rectangles (images without a picture,
// sliders) and text labels. Coordinates are logical screen pixels (1920x1080) with y pointing
// down from the top-left corner; letterboxing is the backend's.
//
// Order: world sprites and world-space canvas elements by sorting order (a canvas element takes
// its canvas's), then hierarchy order; then overlay canvas elements the same way. This is the
// order in which the UI dispatcher finds the topmost element, so what is seen on top is what a
// click hits. Inactive objects, disabled components and disabled canvases draw nothing, and
// neither does anything faded out.
//
// The list asks its backend two things while it is built: how large a picture is (and whether
// it can be drawn at all), and where a label's ink lies once laid out at a pixel density. Both
// answers come with the backend's own handle, which the list carries to the quad.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class World;
class GameObject;
class Component;
class Camera;
class Canvas;
class Text;
struct Texture;
}  // namespace engine

namespace engine::render {

// What a label's picture depends on: the same key gives the same picture.
struct LabelKey {
    unsigned version = 0;
    float fontSize = 0;
    std::uint32_t rgb = 0;   // the label's colour, 8 bits a channel
    int boxW = 0, boxH = 0;  // the rectangle in output pixels
    int scale100 = 0;        // output pixels per label unit, in hundredths
    int alignment = 0;
    bool wrap = true, rich = true;
    bool operator==(const LabelKey&) const = default;
    float scale() const { return static_cast<float>(scale100) / 100; }
};

struct PictureInfo {
    const void* handle = nullptr;  // null: the picture cannot be drawn
    float width = 0, height = 0;   // pixels of the loaded picture
    bool opaque = false;           // every pixel fully opaque
};

struct LabelInfo {
    const void* handle = nullptr;  // null: nothing to draw (empty or failed)
    Rect bounds;  // the picture's box in output pixels from the rectangle's top-left, y down
};

class DrawBackend {
  public:
    virtual ~DrawBackend() = default;
    virtual PictureInfo Picture(const Texture& texture) = 0;
    virtual LabelInfo Label(const Text& text, const LabelKey& key) = 0;
};

struct Quad {
    enum class Kind : std::uint8_t { Plain, Picture, Label };
    Kind kind = Kind::Plain;
    bool opaque = false;           // a picture without transparent pixels
    const void* handle = nullptr;  // the backend's picture or label
    // Corners: bottom-left, bottom-right, top-right, top-left of the picture as it is drawn.
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};     // of the picture, from its top-left; a negative width mirrors it
    Rgba color{1, 1, 1, 1};  // multiplies the picture (for a label: its tint and alpha)
    // What the quad shows, for tools and tests: the picture, or the label.
    const Texture* texture = nullptr;
    const Text* text = nullptr;
};

struct DrawList {
    Rgba background{0, 0, 0, 1};  // the main camera's, behind everything on the logical screen
    std::vector<Quad> quads;
};

class DrawListBuilder {
  public:
    // Walks the active and the kept scene of `world`. `outputScale` is output pixels per logical
    // pixel, the density labels are laid out at. The list stays valid until the next Build.
    const DrawList& Build(World& world, DrawBackend& backend, float outputScale = 1);
    const DrawList& list() const { return list_; }

  private:
    // What a button passes down to its own pictures and its children's: a tint and a shift.
    struct Look {
        Rgba tint{1, 1, 1, 1};
        float shiftY = 0;  // screen pixels, downwards
    };
    enum class Kind { Sprite, Image, Slider, Text };
    struct Item {
        int layer;  // 0 world, 1 screen overlay
        int order;  // sorting order
        std::size_t seq;
        Kind kind;
        Component* component;
        bool overlay;
        Look look;
        Look parentLook;      // the look without a button on the item's own object
        int buttonState = 0;  // of a button on the item's own object: 1 pressed, 2 disabled
    };

    void Collect(GameObject* obj, const Canvas* nearest, const Canvas* outer, Look look);
    Vec2 ToScreen(Vec3 p, bool overlay, float shiftY) const;
    void Add(Quad quad);
    void AddSprite(const Item& item);
    void AddImage(const Item& item);
    void AddSlider(const Item& item);
    void AddText(const Item& item);

    DrawList list_;
    std::vector<Item> items_;
    std::size_t seq_ = 0;
    World* world_ = nullptr;
    const Camera* camera_ = nullptr;
    DrawBackend* backend_ = nullptr;
    float outputScale_ = 1;
};

// 8 bits of a colour channel, as the backends store it.
std::uint8_t ColorByte(float v);

// A backend that draws nothing: pictures at the size the manifest lists (an unlisted size counts
// as 1x1), labels filling their rectangle. Handles are the texture and the label themselves. For
// headless tools and tests that look at what a frame would show.
class ListedSizes : public DrawBackend {
  public:
    PictureInfo Picture(const Texture& texture) override;
    LabelInfo Label(const Text& text, const LabelKey& key) override;
};

}  // namespace engine::render
