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
        if (e.texture && !e.placeholder) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* TextureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    constexpr int kCells = 8, kCell = 8, kSide = kCells * kCell;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x)
            row[x] = ((x / kCell + y / kCell) % 2) ? 0xFFFF00FFu : 0xFF404040u;
    }
    SDL_UnlockSurface(s);
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

const TextureCache::Entry* TextureCache::Get(const Texture& texture) {
    std::string file = texture.file.string();
    std::string key =
        file + '@' + std::to_string(texture.width) + 'x' + std::to_string(texture.height);
    ++tick_;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUse = tick_;
        return it->second.texture ? &it->second : nullptr;
    }

    Entry& e = entries_[key];
    e.lastUse = tick_;
    ++loads_;
    auto fallBack = [&]() -> const Entry* {
        e.texture = Placeholder();
        e.placeholder = true;
        e.opaque = true;
        e.width = texture.width > 0 ? texture.width : 64;
        e.height = texture.height > 0 ? texture.height : 64;
        return e.texture ? &e : nullptr;
    };
    if (auto why = RefusePicture(file, texture.width, texture.height, limits_)) {
        Log::Warning("picture {0} ({1}) is not drawn: {2}", texture.name, file, *why);
        return fallBack();
    }
    SDL_Surface* surface = LoadPictureSurface(file, texture.width, texture.height);
    if (!surface) {
        Log::Warning("cannot load picture {0} ({1}): {2}", texture.name, file, IMG_GetError());
        return fallBack();
    }
    e.opaque = IsOpaque(surface);
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = surface->w;
    e.height = surface->h;
    SDL_FreeSurface(surface);
    if (!e.texture) {
        Log::Warning("cannot upload picture {0}: {1}", texture.name, SDL_GetError());
        return fallBack();
    }
    e.bytes = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4;
    bytes_ += e.bytes;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return &e;
}

void TextureCache::Trim() {
    while (bytes_ > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (!it->second.placeholder && it->second.texture &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        // What the last frame drew stays, even over the budget.
        if (oldest == entries_.end() || oldest->second.lastUse > frameTick_) break;
        SDL_DestroyTexture(oldest->second.texture);
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
    frameTick_ = tick_;
}

}  // namespace engine::sdl
