#pragma once
// Draws the loaded scenes of a world into an SDL renderer's current target, in logical screen
// pixels (1920x1080, letterboxed by the caller): sprites through the main camera, then the UI of
// world-space and screen-overlay canvases (images, buttons, sliders, text labels).
//
// Order: world sprites and world-space canvas elements by sorting order (a canvas element takes
// its canvas's), then hierarchy order; then overlay canvas elements the same way. This is the
// order in which the UI dispatcher finds the topmost element, so what is seen on top is what a
// click hits. Inactive objects, disabled components and disabled canvases draw nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"

namespace engine {
class World;
class GameObject;
class Component;
class Camera;
class Text;
class Canvas;
}  // namespace engine

namespace engine::sdl {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontChoice font);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the camera's background and draws one frame (no present).
    void Draw(World& world);
    // The same, unless the frame would look exactly like the last one drawn: then nothing is
    // drawn and false returned, so that an idle screen costs next to nothing. (The caller
    // redraws with Draw when the window's contents were lost.)
    bool DrawIfChanged(World& world);
    // Works out the frame (rasterising labels that changed) without drawing it.
    void Prepare(World& world);

    SDL_Renderer* renderer() const { return renderer_; }
    TextureCache& textures() { return textures_; }
    // How many label pictures have been rasterised so far, and how many are cached now.
    std::size_t labelsRasterised() const { return labelsRasterised_; }
    std::size_t labelsCached() const { return labels_.size(); }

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
    struct LabelKey {
        unsigned version = 0;
        float fontSize = 0;
        std::uint32_t rgb = 0;
        int boxW = 0, boxH = 0;
        int scale100 = 0;  // pixels per label unit, in hundredths
        int alignment = 0;
        bool wrap = true, rich = true;
        bool operator==(const LabelKey&) const = default;
    };
    struct Label {
        std::weak_ptr<const void> token;
        LabelKey key;
        SDL_Texture* texture = nullptr;
        Rect bounds;  // in label pixels, from the rectangle's top-left, y down
        long lastFrame = 0;
    };

    void Collect(GameObject* obj, const Canvas* nearest, const Canvas* outer, Look look);
    void DrawItem(const Item& item);
    SDL_FPoint ToScreen(Vec3 p, bool overlay, float shiftY) const;
    // One picture or plain rectangle of the frame, in screen pixels.
    struct Quad {
        SDL_Texture* texture;  // null: a plain rectangle
        SDL_FPoint corners[4];
        Rect uv;
        SDL_Color color;
        bool opaque;
    };
    void Render();
    void DrawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], Rect uv, Rgba color,
                  bool opaque = false);
    void RenderQuad(const Quad& quad);
    void DrawSprite(const Item& item);
    void DrawImage(const Item& item);
    void DrawSlider(const Item& item);
    void DrawText(const Item& item);
    Label* LabelFor(const Text& text, const LabelKey& key, float scale);
    void EvictLabels();

    SDL_Renderer* renderer_;
    TextureCache textures_;
    FontSet fonts_;
    std::map<const Text*, Label> labels_;
    std::size_t labelsRasterised_ = 0;
    long frame_ = 0;
    float outputScale_ = 1;
    std::vector<Item> items_;
    std::vector<Quad> quads_;
    SDL_Color background_{0, 0, 0, 255};
    std::uint64_t signature_ = 0;
    bool rendered_ = false;
    std::size_t seq_ = 0;
    World* world_ = nullptr;
    const Camera* camera_ = nullptr;
};

}  // namespace engine::sdl
