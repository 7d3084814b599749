/*
 * Picks the font face for the game's text and proves each candidate by opening it with SDL_ttf and
 * probing it for a fixed set of characters. An explicit setting is split into path and face index
 * and tested alone: if it fails, the search ends with an error. Without one, fontconfig's best
 * match and then its ranked list go through the same test, and the first face that passes wins.
 * The test hands back its reason as text, which ends up in the thrown message beside an install
 * hint.
 */
#include "engine/sdl/FontLocator.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "engine/sdl/SdlLibraries.h"

namespace engine::sdl {
namespace {

// Characters the game's labels use all the time: "中文骑士回合胜利金币".
constexpr char32_t kProbe[] = {0x4E2D, 0x6587, 0x9A91, 0x58EB, 0x56DE,
                               0x5408, 0x80DC, 0x5229, 0x91D1, 0x5E01};

constexpr const char* kPattern = "sans-serif:lang=zh-cn";
constexpr const char* kHint =
    "install a Chinese font (Debian: fonts-noto-cjk or fonts-wqy-microhei) or set "
    "FIVELANES_FONT=/path/to/font.ttc[:faceIndex]";

// Candidates for the pattern: fontconfig's best match, or (when `sorted`) its whole ranked list.
std::vector<FontChoice> AskFontconfig(bool sorted) {
    std::vector<FontChoice> out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kPattern));
    if (!pattern) return out;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // The file string belongs to the pattern, so it is copied into the FontChoice before the
    // pattern is destroyed. A pattern without a face index counts as face 0.
    auto add = [&out](FcPattern* p) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) return;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        FontChoice c{reinterpret_cast<const char*>(file), index};
        for (const auto& seen : out)
            if (seen == c) return;
        out.push_back(std::move(c));
    };
    FcResult result;
    if (!sorted) {
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            add(match);
            FcPatternDestroy(match);
        }
    } else if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        // The cap is on distinct faces: a duplicate does not grow `out`, so it uses up none of the
        // 16.
        for (int i = 0; i < set->nfont && out.size() < 16; ++i) add(set->fonts[i]);
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return out;
}

}  // namespace

std::optional<FontChoice> ParseFontSetting(std::string_view setting) {
    if (setting.empty()) return std::nullopt;
    FontChoice c{std::string(setting), 0};
    auto colon = setting.rfind(':');
    // "/f/a.ttc:2" gives path "/f/a.ttc" and face 2. "/f/a.ttc:x", "/f/a.ttc:-1", "/f/a.ttc:" and
    // ":3" all stay whole as paths with face 0, as does a number too large for a long.
    if (colon != std::string_view::npos && colon + 1 < setting.size() && colon > 0) {
        std::string_view digits = setting.substr(colon + 1);
        long index = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec == std::errc{} && end == digits.data() + digits.size() && index >= 0)
            c = {std::string(setting.substr(0, colon)), index};
    }
    return c;
}

bool FontHasChinese(const FontChoice& font, std::string* why) {
    // Declared first so that it outlives the open face and the TTF_GetError call below.
    SdlLibraries libs;
    TTF_Font* f = TTF_OpenFontIndex(font.path.c_str(), 16, font.index);
    if (!f) {
        if (why)
            *why = "cannot open " + font.path + " face " + std::to_string(font.index) + ": " +
                   TTF_GetError();
        return false;
    }
    bool all = true;
    for (char32_t ch : kProbe) all = all && TTF_GlyphIsProvided32(f, ch);
    TTF_CloseFont(f);
    if (!all && why)
        *why = font.path + " face " + std::to_string(font.index) + " has no Chinese glyphs";
    return all;
}

FontChoice FindChineseFont(std::string_view setting) {
    std::string chosen(setting);
    std::string origin = "the font setting";
    if (chosen.empty()) {
        if (const char* env = std::getenv("FIVELANES_FONT")) chosen = env;
        origin = "FIVELANES_FONT";
    }
    if (auto explicitFont = ParseFontSetting(chosen)) {
        std::string why;
        if (FontHasChinese(*explicitFont, &why)) return *explicitFont;
        // A named font that fails is an error rather than a reason to ask fontconfig, so a
        // mistyped path is not silently replaced by another font.
        throw FontError("no usable font: " + origin + " names " + why + "; " + kHint);
    }
    // The best match is nearly always right; the ranked list is only walked when it is not.
    std::string firstWhy;
    // Tells apart the two final errors: fontconfig offered nothing, or it offered faces that all
    // failed.
    bool any = false;
    for (bool sorted : {false, true}) {
        for (const auto& c : AskFontconfig(sorted)) {
            any = true;
            std::string why;
            if (FontHasChinese(c, &why)) return c;
            if (firstWhy.empty()) firstWhy = why;
        }
    }
    if (!any)
        throw FontError(
            std::string("no font with Chinese glyphs found: fontconfig has no match for '") +
            kPattern + "'; " + kHint);
    throw FontError(std::string("no font with Chinese glyphs found: fontconfig's fonts for '") +
                    kPattern + "' lack them (" + firstWhy + "); " + kHint);
}

}  // namespace engine::sdl
