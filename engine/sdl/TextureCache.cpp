#include "engine/sdl/TextureCache.h"

#include <SDL_image.h>

#include <cctype>

#include "engine/Log.h"

namespace engine::sdl {

SDL_Surface* LoadPictureSurface(const std::string& file, int width, int height) {
    auto dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        return s;
    }
    return IMG_Load(file.c_str());
}

namespace {
bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                    y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}
}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

const TextureCache::Entry* TextureCache::Get(const Texture& texture) {
    std::string file = texture.file.string();
    std::string key =
        file + '@' + std::to_string(texture.width) + 'x' + std::to_string(texture.height);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second.texture ? &it->second : nullptr;

    Entry& e = entries_[key];
    ++loads_;
    SDL_Surface* surface = LoadPictureSurface(file, texture.width, texture.height);
    if (!surface) {
        Log::Warning("cannot load picture {0} ({1}): {2}", texture.name, file, IMG_GetError());
        return nullptr;
    }
    e.opaque = IsOpaque(surface);
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = surface->w;
    e.height = surface->h;
    SDL_FreeSurface(surface);
    if (!e.texture) {
        Log::Warning("cannot upload picture {0}: {1}", texture.name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return &e;
}

}  // namespace engine::sdl
