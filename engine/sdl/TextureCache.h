#pragma once
// Pictures on the GPU (or in the software renderer), loaded lazily the first time they are drawn:
// an SVG is rasterised once at the pixel size the manifest lists for it (sharp at that size; the
// large backgrounds take a noticeable fraction of a second), a PNG is loaded as it is. A picture
// that cannot be read, or that would cost too much to decode (PictureLimits), is drawn as a
// placeholder: a magenta and grey checkerboard where the picture should be, so that it is seen
// and not silently missing. The cache keeps at most a budget of pixels; past it, the pictures
// drawn longest ago are given back between frames (and loaded again when next drawn).
#include <SDL.h>

#include <map>
#include <string>

#include "engine/Resources.h"
#include "engine/sdl/PictureLimits.h"

namespace engine::sdl {

class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;  // pixels of the loaded picture (of the listed size for a placeholder)
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: drawn without blending when not faded
        bool placeholder = false;
        std::size_t bytes = 0;
        long lastUse = 0;
    };

    explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudget)
        : renderer_(renderer), budget_(budgetBytes) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture or its placeholder; nullptr only when not even a placeholder can be made.
    // A failure is logged once per file and size.
    const Entry* Get(const Texture& texture);
    // Between frames: gives back the pictures drawn longest ago while over the budget, never one
    // drawn in the frame just finished. Handles from earlier Get calls may be freed by it.
    void Trim();
    std::size_t loads() const { return loads_; }
    // Pictures held now (placeholders included), and their pixels' bytes.
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    PictureLimits& limits() { return limits_; }

    // All of the game's pictures take about 40 MB.
    static constexpr std::size_t kDefaultBudget = 96u << 20;

  private:
    SDL_Texture* Placeholder();

    SDL_Renderer* renderer_;
    std::size_t budget_;
    PictureLimits limits_;
    std::map<std::string, Entry> entries_;  // by file and size; a failed load keeps its placeholder
    SDL_Texture* placeholder_ = nullptr;
    std::size_t loads_ = 0;
    std::size_t bytes_ = 0;
    long tick_ = 0;       // counts Get calls
    long frameTick_ = 0;  // tick_ at the last Trim
};

// Reads a picture file into a new surface: SVG at width x height (0 keeps the picture's own size),
// anything else through SDL_image. nullptr on failure, with IMG_GetError() set.
SDL_Surface* LoadPictureSurface(const std::string& file, int width, int height);

}  // namespace engine::sdl
