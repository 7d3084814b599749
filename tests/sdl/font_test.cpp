// Finding a font with Chinese glyphs: the setting, FIVELANES_FONT, fontconfig, and the errors
// that name what is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/sdl/FontLocator.h"

namespace {

using engine::sdl::FindChineseFont;
using engine::sdl::FontChoice;
using engine::sdl::FontError;
using engine::sdl::ParseFontSetting;

// Not installed on every machine; the checks that need it are skipped where it is absent.
constexpr const char* kLatinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Sets FIVELANES_FONT for one test and puts the old value back.
class FontEnv {
  public:
    // A null value removes the variable for the test, which is different from setting it to an
    // empty string.
    explicit FontEnv(const char* value) {
        // Copied into a string at once, since the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("FIVELANES_FONT")) old_ = old;
        if (value)
            setenv("FIVELANES_FONT", value, 1);
        else
            unsetenv("FIVELANES_FONT");
    }
    // Two of these in one test unwind in reverse order: the inner one puts back what the outer one
    // set, then the outer one restores the original.
    ~FontEnv() {
        if (old_)
            setenv("FIVELANES_FONT", old_->c_str(), 1);
        else
            unsetenv("FIVELANES_FONT");
    }

  private:
    // Empty when the variable was not set at all, so the destructor knows to unset it.
    std::optional<std::string> old_;
};

// Returns an empty string when a font is found, which makes the callers' searches for a name in
// the message fail. Exceptions other than FontError pass through and fail the test.
std::string ErrorOf(std::string_view setting) {
    try {
        FindChineseFont(setting);
    } catch (const FontError& e) {
        return e.what();
    }
    return {};
}

TEST(FontLocator, ParsesPathAndFaceIndex) {
    // Only a colon followed by a plain number at the end splits off a face index; otherwise the
    // whole text is the path and the index is 0. The paths need not exist, as parsing does not
    // look at the disk.
    struct Case {
        const char* setting;
        std::optional<FontChoice> want;
    } cases[] = {
        {"", std::nullopt},
        {"/f/NotoSansCJK.ttc", FontChoice{"/f/NotoSansCJK.ttc", 0}},
        {"/f/NotoSansCJK.ttc:2", FontChoice{"/f/NotoSansCJK.ttc", 2}},
        {"/odd:dir/font.ttf", FontChoice{"/odd:dir/font.ttf", 0}},
        {"/f/font.ttf:", FontChoice{"/f/font.ttf:", 0}},
        {"/f/font.ttf:-1", FontChoice{"/f/font.ttf:-1", 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFontSetting(c.setting), c.want) << c.setting;
}

TEST(FontLocator, FontconfigFindsAFaceWithChineseGlyphs) {
    // Without this, a FIVELANES_FONT set on the machine would be used and the search through
    // fontconfig would not be tested.
    FontEnv env(nullptr);
    FontChoice f = FindChineseFont();
    EXPECT_TRUE(std::filesystem::exists(f.path)) << f.path;
    EXPECT_TRUE(engine::sdl::FontHasChinese(f));
    // The setting and the environment variable are taken as they are.
    std::string named = f.path + ":" + std::to_string(f.index);
    EXPECT_EQ(FindChineseFont(named), f);
    FontEnv byEnv(named.c_str());
    EXPECT_EQ(FindChineseFont(), f);
}

TEST(FontLocator, AFontWithoutChineseOrAMissingFileIsRefusedByName) {
    FontEnv env(nullptr);
    std::string missing = ErrorOf("/nonexistent/font.ttc:2");
    EXPECT_NE(missing.find("/nonexistent/font.ttc"), std::string::npos) << missing;
    EXPECT_NE(missing.find("fonts-noto-cjk"), std::string::npos) << missing;

    // Comes after the missing-file checks so that those run on every machine; the skip leaves the
    // test here.
    if (!std::filesystem::exists(kLatinOnly)) GTEST_SKIP() << "no Latin-only font to try";
    std::string latin = ErrorOf(kLatinOnly);
    EXPECT_NE(latin.find("DejaVuSans.ttf"), std::string::npos) << latin;
    EXPECT_NE(latin.find("no Chinese glyphs"), std::string::npos) << latin;

    // With an empty setting the font comes from the environment, and the message must name the
    // variable so that the user knows what to change.
    FontEnv byEnv(kLatinOnly);
    std::string fromEnv = ErrorOf("");
    EXPECT_NE(fromEnv.find("FIVELANES_FONT"), std::string::npos) << fromEnv;
}

}  // namespace
