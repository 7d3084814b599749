#include "engine/sdl/PlainFills.h"

namespace engine::sdl {

PlainFills::~PlainFills() {
    for (auto& [key, fill] : fills_) SDL_DestroyTexture(fill.texture);
}

bool PlainFills::Draw(float x0, float y0, float x1, float y1, SDL_Color color, float sx, float sy) {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    return Plan(x0, y0, x1, y1, color, sx, sy, texture, dst) &&
           SDL_RenderCopyF(renderer_, texture, nullptr, &dst) == 0;
}

bool PlainFills::Plan(float x0, float y0, float x1, float y1, SDL_Color color, float sx, float sy,
                      SDL_Texture*& texture, SDL_FRect& dst) {
    // The triangles cover the output pixels from the truncated scaled left edge up to (not
    // including) the truncated scaled right edge, the same for the rows; truncation is flooring
    // only from 0 on.
    if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) return false;
    const int left = static_cast<int>(x0 * sx), top = static_cast<int>(y0 * sy);
    const int w = static_cast<int>(x1 * sx) - left, h = static_cast<int>(y1 * sy) - top;
    if (w <= 0 || h <= 0) return false;
    const std::uint32_t argb = (std::uint32_t(color.a) << 24) | (std::uint32_t(color.r) << 16) |
                               (std::uint32_t(color.g) << 8) | color.b;
    auto [it, fresh] = fills_.try_emplace({w, h, argb});
    Fill& fill = it->second;
    if (fresh) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            SDL_FillRect(s, nullptr, argb);
            fill.texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
        }
        if (!fill.texture) {
            fills_.erase(it);
            return false;
        }
        SDL_SetTextureBlendMode(fill.texture,
                                color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    fill.lastFrame = frames_;
    // The copy lands at the truncated scaled position; half a pixel more on the size makes its
    // truncated scaled size exactly w x h, so that it is not stretched.
    dst = {x0, y0, (static_cast<float>(w) + 0.5f) / sx, (static_cast<float>(h) + 0.5f) / sy};
    texture = fill.texture;
    return true;
}

void PlainFills::FrameDrawn() {
    ++frames_;
    for (auto it = fills_.begin(); it != fills_.end();) {
        if (frames_ - it->second.lastFrame > kIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = fills_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
