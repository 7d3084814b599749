/*
 * Opens and caches font faces by pixel size, measures text with them, and rasterises a laid-out
 * text block into one picture. RasteriseBlock takes each fragment's face from the FontSet, has
 * SDL_ttf render it in white, and composites it in the fragment's colour. Faces gather in the
 * cache until Trim closes the ones unused for longest, so a font pointer from At must not be kept
 * across Trim.
 */
#include "engine/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::sdl {

FontSet::FontSet(FontChoice choice) : choice_(std::move(choice)) {}

FontSet::~FontSet() {
    for (auto& [size, face] : fonts_)
        if (face.font) TTF_CloseFont(face.font);
}

TTF_Font* FontSet::At(float size) const {
    // Sizes that round to the same pixel count share a face: 17.4 and 16.6 both use 17. Anything
    // below half a pixel becomes 1.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    auto it = fonts_.find(px);
    if (it != fonts_.end()) {
        it->second.lastUse = ++tick_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFontIndex(choice_.path.c_str(), px, choice_.index);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so it is not tried again while the entry stays in the
    // cache.
    fonts_[px] = {f, ++tick_};
    return f;
}

// Evicts by last use, but keeps faces used since the previous Trim even if that exceeds maxFaces.
// With a limit of 1, trimTick_ at 10 and last uses of 4, 12 and 13, the face at 4 is closed and
// the loop stops at 12.
void FontSet::Trim() {
    while (fonts_.size() > maxFaces) {
        auto oldest = std::min_element(
            fonts_.begin(), fonts_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        if (oldest->second.lastUse > trimTick_) break;  // every face was used in the last frame
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    trimTick_ = tick_;
}

float FontSet::Width(std::string_view utf8, float size) const {
    TTF_Font* f = At(size);
    if (!f || utf8.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string s(utf8);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Without a face, the requested size stands in, so layout still gets a usable height.
float FontSet::Ascent(float size) const {
    TTF_Font* f = At(size);
    return f ? static_cast<float>(TTF_FontAscent(f)) : size;
}

float FontSet::LineHeight(float size) const {
    TTF_Font* f = At(size);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : size;
}

namespace {

// Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Draws the glyph coverage of `glyphs` (white, alpha = coverage) over `dst` in `color`, at x, y.
// Straight "over" compositing, so neighbouring fragments keep clean edges on a clear picture.
void Composite(SDL_Surface* dst, SDL_Surface* glyphs, int x, int y, Rgba color) {
    SDL_Surface* src = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? glyphs
                           : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    const float r = std::clamp(color.r, 0.0f, 1.0f), g = std::clamp(color.g, 0.0f, 1.0f),
                b = std::clamp(color.b, 0.0f, 1.0f), a = std::clamp(color.a, 0.0f, 1.0f);
    SDL_LockSurface(src);
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                     sy * src->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            float sa = static_cast<float>(srow[sx] >> 24) / 255.0f * a;
            // Skipping clear pixels also keeps oa above zero, so the division in mix is defined.
            if (sa <= 0) continue;
            Uint32 d = drow[dx];
            float da = static_cast<float>(d >> 24) / 255.0f;
            float oa = sa + da * (1 - sa);
            // Weighs both colours by their alpha, then divides by the result's alpha.
            // Half-covering red over opaque blue gives oa = 1 with red and blue at 0.5 each; over
            // a clear pixel, the glyph's colour comes out undimmed.
            auto mix = [&](float s, int shift) {
                float dc = static_cast<float>((d >> shift) & 0xFF) / 255.0f;
                return (s * sa + dc * da * (1 - sa)) / oa;
            };
            drow[dx] = (Uint32(ToByte(oa)) << 24) | (Uint32(ToByte(mix(r, 16))) << 16) |
                       (Uint32(ToByte(mix(g, 8))) << 8) | Uint32(ToByte(mix(b, 0)));
        }
    }
    SDL_UnlockSurface(src);
    // Only a converted copy is freed here; the caller frees its own glyphs.
    if (src != glyphs) SDL_FreeSurface(src);
}

}  // namespace

SDL_Surface* RasteriseBlock(const FontSet& fonts, const TextBlock& block, Rgba labelColor) {
    // Rounded up so that no partial pixel is cut off, and at least 1 so that an empty block still
    // yields a surface.
    int w = std::max(1, static_cast<int>(std::ceil(block.bounds.width)));
    int h = std::max(1, static_cast<int>(std::ceil(block.bounds.height)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    SDL_LockSurface(out);
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : block.lines) {
        for (const auto& f : line.fragments) {
            TTF_Font* font = fonts.At(f.size);
            if (!font || f.text.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, f.text.c_str(), white);
            if (!glyphs) continue;
            // A fragment's own colour brings its alpha along. The label's colour is used with
            // alpha 1, so the label's transparency is not in these pixels.
            Rgba c = f.color ? *f.color : Rgba{labelColor.r, labelColor.g, labelColor.b, 1};
            int x = static_cast<int>(std::lround(f.x - block.bounds.x));
            // The glyph picture's top lies one ascent above the baseline: baseline 30, ascent 22
            // and bounds.y 5 put it at row 3.
            int y = static_cast<int>(std::lround(f.baseline - f.ascent - block.bounds.y));
            Composite(out, glyphs, x, y, c);
            SDL_FreeSurface(glyphs);
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

}  // namespace engine::sdl
