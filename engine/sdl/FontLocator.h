#pragma once
// Finding the font for the game's text, which is mostly Chinese. A setting (or the environment
// variable FIVELANES_FONT) "/path/to/font[:faceIndex]" names one; otherwise fontconfig is asked
// for a sans-serif face for Simplified Chinese. Either way the face must really carry Chinese
// glyphs (SDL_ttf has no fallback fonts), or the search fails with a message naming what is
// missing.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::sdl {

struct FontChoice {
    std::string path;
    long index = 0;  // face in a collection (.ttc); Noto CJK has Simplified Chinese at 2
    bool operator==(const FontChoice&) const = default;
};

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "/path" or "/path:N"; nullopt for an empty setting. A suffix that is not a number stays part
// of the path.
std::optional<FontChoice> ParseFontSetting(std::string_view setting);

// Whether the face opens and has glyphs for common Chinese characters; `why` says what failed.
bool FontHasChinese(const FontChoice& font, std::string* why = nullptr);

// The setting if given (falling back to FIVELANES_FONT when `setting` is empty), else
// fontconfig's choice. Throws FontError when no face with Chinese glyphs is found.
FontChoice FindChineseFont(std::string_view setting = {});

}  // namespace engine::sdl
