#pragma once
// Draws the frame's draw list on the page's canvas (engine/web/backend.js does the drawing):
// pictures decoded by the browser, labels laid out here with the browser's font measures and
// drawn by it with the device's own fonts. A frame that looks exactly like the last one drawn is
// not drawn again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
class World;
struct Texture;
}  // namespace engine

namespace engine::web {

class WebRenderer : private render::DrawBackend {
  public:
    WebRenderer() = default;
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // `outputScale` is canvas pixels per logical pixel; `force` draws even an unchanged frame
    // (the canvas was resized). False when nothing needed drawing.
    bool Draw(World& world, float outputScale, bool force = false);
    // Asks the browser for a picture ahead of its first draw.
    void Preload(const Texture& texture);
    // The browser has decoded (or failed to decode) picture `id`.
    void PictureLoaded(int id, int width, int height, bool ok);
    // Pictures asked for and not decoded yet.
    int picturesPending() const { return pending_; }
    std::size_t labelsRasterised() const { return labelsRasterised_; }

  private:
    struct PictureEntry {
        int id = 0;
        enum class State { Loading, Ready, Failed } state = State::Loading;
        float width = 0, height = 0;
    };
    struct LabelPicture {
        std::weak_ptr<const void> token;
        render::LabelKey key;
        int id = 0;
        bool drawn = false;  // the picture has ink
        Rect bounds;
        long lastFrame = 0;
    };

    render::PictureInfo Picture(const Texture& texture) override;
    render::LabelInfo Label(const Text& text, const render::LabelKey& key) override;
    PictureEntry& Request(const Texture& texture);
    void EvictLabels();

    render::DrawListBuilder builder_;
    std::map<std::string, PictureEntry> pictures_;  // by file and listed size
    std::vector<PictureEntry*> byId_;
    int pending_ = 0;
    std::map<const Text*, LabelPicture> labels_;
    int nextLabelId_ = 1;
    std::size_t labelsRasterised_ = 0;
    std::size_t picturesDecoded_ = 0;
    long frame_ = 0;
    std::vector<float> quads_;
    std::uint64_t signature_ = 0;
    bool drawn_ = false;
};

}  // namespace engine::web
