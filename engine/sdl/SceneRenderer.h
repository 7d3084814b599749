#pragma once
// Draws the loaded scenes of a world into an SDL renderer's current target, in logical screen
// pixels (1920x1080, letterboxed by the caller): the frame's draw list (engine/render/DrawList)
// executed with SDL, pictures from the texture cache and labels rasterised with SDL_ttf.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/PlainFills.h"
#include "engine/sdl/ScreenDamage.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"

namespace engine {
class World;
class Text;
}  // namespace engine

namespace engine::sdl {

class SceneRenderer : private render::DrawBackend {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontChoice font);
    ~SceneRenderer() override;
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
    // Shows the frame drawn last. On the software renderer drawing into the window only the
    // parts that changed since the frame before are sent to the display (all of it after Draw,
    // which is for a window whose contents were lost).
    void Present();
    // What the last Present sent, or would send: the parts of the window that changed.
    const ScreenDamage& damage() const { return damage_; }

    SDL_Renderer* renderer() const { return renderer_; }
    // From the second frame on, loads every picture the world's manifest lists on a background
    // thread (for a window: later scenes start without rasterising theirs).
    void SetPreload(bool on) { preload_ = on; }
    // The draw list of the last frame worked out (for tests that look at what was drawn).
    const render::DrawList& list() const { return builder_.list(); }
    TextureCache& textures() { return textures_; }
    // Off: every picture and plain rectangle is drawn as SDL draws it (to compare against; on by
    // default with the software renderer, which is the only one it can be on for).
    void SetCopies(bool on) { sizedCopies_ = on && copiesPossible_; }
    // How many label pictures have been rasterised so far, and how many are cached now.
    std::size_t labelsRasterised() const { return labelsRasterised_; }
    std::size_t labelsCached() const { return labels_.size(); }
    std::size_t labelBytes() const;
    const FontSet& fonts() const { return fonts_; }

  private:
    using LabelKey = render::LabelKey;
    struct LabelPicture {
        std::weak_ptr<const void> token;
        LabelKey key;
        SDL_Texture* texture = nullptr;
        Rect bounds;  // in label pixels, from the rectangle's top-left, y down
        long lastFrame = 0;
    };

    // One quad as the renderer will draw it.
    struct DrawOp {
        enum class Type : std::uint8_t { Copy, CopyEx, Geometry };
        Type type = Type::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};  // CopyEx; Copy takes the whole texture
        SDL_FRect dst{};
        double angle = 0;
        int flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Vertex vertices[4]{};  // Geometry
        bool exact = false;        // a plain blit: the same pixels however it is clipped
        bool turned = false;       // turned or mirrored by the renderer itself
        SDL_Rect box{};            // the output pixels it may touch
    };

    render::PictureInfo Picture(const Texture& texture) override;
    render::LabelInfo Label(const Text& text, const LabelKey& key) override;
    void Render();
    // Works out how `quad` is drawn; false when nothing of it would show.
    bool PlanQuad(const render::Quad& quad, DrawOp& op);
    void Execute(const DrawOp& op);
    ScreenDamage::Mapping OutputMapping() const;
    void UpdateDamage(bool covered, const ScreenDamage::Mapping& mapping);
    void EvictLabels();

    SDL_Renderer* renderer_;
    TextureCache textures_;
    FontSet fonts_;
    PlainFills plains_;  // upright plain rectangles, on the software renderer
    ScreenDamage damage_;
    std::vector<DrawOp> ops_;               // the frame being drawn
    std::vector<SDL_Rect> inexact_;         // boxes of its draws that a clip would change
    std::vector<const void*> freshLabels_;  // label pictures made since the last frame drawn
    std::size_t loadsDrawn_ = 0;            // textures_.loads() when the last frame was drawn
    bool drawWhole_ = true;                 // the next frame is sent whole
    bool partialPresent_ = false;           // the last frame drawn can be sent in parts
    std::uint32_t lookDrawn_ = 0;           // the background and bars of the last frame drawn
    bool turnedDrawn_ = false;              // it had a draw the renderer turned or mirrored
    std::map<const Text*, LabelPicture> labels_;
    std::size_t labelsRasterised_ = 0;
    long frame_ = 0;
    float outputScale_ = 1;
    render::DrawListBuilder builder_;
    SDL_Color background_{0, 0, 0, 255};
    std::uint64_t signature_ = 0;
    bool rendered_ = false;
    bool noBars_ = false;  // the output has the logical screen's shape
    bool preload_ = false;
    bool copiesPossible_ = false;
    bool sizedCopies_ = false;       // upright pictures are drawn from copies at drawn size
    bool toWindow_ = false;          // drawing into the window itself, not a texture
    float scaleX_ = 1, scaleY_ = 1;  // output pixels per logical pixel, as the renderer scales
    float preloadedScale_ = 0;       // the picture scale the preload was started for
};

}  // namespace engine::sdl
