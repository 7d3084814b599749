#pragma once
// Pictures on the GPU (or in the software renderer), loaded lazily the first time they are drawn
// and kept: an SVG is rasterised once at the pixel size the manifest lists for it (sharp at that
// size; the large backgrounds take a noticeable fraction of a second), a PNG is loaded as it is.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/Resources.h"

namespace engine::sdl {

class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;  // pixels of the loaded picture
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: drawn without blending when not faded
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture, or nullptr when its file cannot be read (logged once per file).
    const Entry* Get(const Texture& texture);
    std::size_t loads() const { return loads_; }

  private:
    SDL_Renderer* renderer_;
    std::map<std::string, Entry>
        entries_;  // by file and size; a failed load stays as an empty entry
    std::size_t loads_ = 0;
};

// Reads a picture file into a new surface: SVG at width x height (0 keeps the picture's own size),
// anything else through SDL_image. nullptr on failure, with IMG_GetError() set.
SDL_Surface* LoadPictureSurface(const std::string& file, int width, int height);

}  // namespace engine::sdl
