// Match codes: what a code holds comes back from its text; a mistyped character is always
// caught; and every kind of bad code gives one message, exit code 2 and no replay at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "app/Runner.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "frontend/MatchCode.h"
#include "frontend/MatchCodePanel.h"

namespace {

using MatchCodes::Decode;
using MatchCodes::Encode;
using MatchCodes::MatchCode;
using MatchCodes::Mode;
using MatchCodes::Move;

// Encode and Decode take the digest as an argument, so the tests of the text alone pass this value
// to both and need no World or assets.
constexpr std::uint16_t kDigest = 0x2a5;

// Holds one move of each sort: purchases on the outer lanes 1 and 5, one undone and one refused.
// fightSteps keeps its default, which the tests use for a fight that was not stopped.
MatchCode Sample() {
    MatchCode c;
    c.mode = Mode::Computer;
    c.level = AI::AIMode::Hard;
    // Differs from the level above, so that two swapped fields would show.
    c.randomModeLevel = AI::AIMode::Normal;
    // Uses the top bit and a different value in each hex digit, so a lost or shifted part of the
    // 64 bits would show.
    c.randomState = 0xfedcba9876543210ull;
    c.moves = {{EHorse::高级骑士, 1},
               {EHorse::淑女, Move::kUndone},
               {EHorse::魔山, Move::kRefused},
               {EHorse::堂吉诃德, 5}};
    c.started = true;
    return c;
}

void ExpectSame(const MatchCode& a, const MatchCode& b) {
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.randomModeLevel, b.randomModeLevel);
    EXPECT_EQ(a.randomState, b.randomState);
    // Stops this helper before the loop could index past the end of the shorter list.
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (std::size_t i = 0; i < a.moves.size(); ++i) {
        EXPECT_EQ(a.moves[i].horse, b.moves[i].horse) << i;
        EXPECT_EQ(a.moves[i].lane, b.moves[i].lane) << i;
    }
    EXPECT_EQ(a.started, b.started);
    EXPECT_EQ(a.fightSteps, b.fightSteps);
}

TEST(MatchCode, WhatACodeHoldsComesBackFromItsText) {
    // The four codes cover a started fight with the default step count, one stopped after 150
    // steps, a match still in the shop, and a default code with no moves at all.
    MatchCode ended = Sample();
    MatchCode stopped = Sample();
    stopped.fightSteps = 150;
    MatchCode shopping = Sample();
    shopping.started = false;
    shopping.mode = Mode::Random;
    MatchCode empty;
    for (const MatchCode& c : {ended, stopped, shopping, empty}) {
        std::string text = Encode(c, kDigest);
        SCOPED_TRACE(text);
        for (char ch : text) EXPECT_TRUE(std::isdigit(ch) || std::isupper(ch)) << ch;
        auto back = Decode(text, kDigest);
        // The streamed text is evaluated only when the assertion fails. That matters because
        // std::get<1> throws if the result holds a MatchCode.
        ASSERT_TRUE(std::holds_alternative<MatchCode>(back)) << std::get<1>(back).why;
        ExpectSame(std::get<MatchCode>(back), c);
    }
    // Four purchases of a match against the computer fit in about 30 characters.
    EXPECT_LE(Encode(ended, kDigest).size(), 30u);
}

TEST(MatchCode, ReadsAsPeopleTypeIt) {
    std::string text = Encode(Sample(), kDigest);
    std::string typed;
    // Rewrites the code the way a reader might: 0 becomes o, 1 becomes l at odd positions and i at
    // even ones, and all letters turn lower case. A separator follows each fifth character, a
    // space after index 4, a hyphen after index 9, and so on in turn.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '0') c = 'o';
        if (c == '1') c = (i % 2) ? 'l' : 'I';
        typed += static_cast<char>(std::tolower(c));
        if (i % 5 == 4) typed += (i % 10 == 4) ? " " : "-";
    }
    auto back = Decode(typed, kDigest);
    ASSERT_TRUE(std::holds_alternative<MatchCode>(back)) << typed;
    ExpectSame(std::get<MatchCode>(back), Sample());
}

TEST(MatchCode, EveryMistypedCharacterIsCaught) {
    const std::string text = Encode(Sample(), kDigest);
    // The 32 characters of a code; I, L, O and U are left out. Each position, the last one
    // included, is tried with the 31 others.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (std::size_t i = 0; i < text.size(); ++i)
        for (char c : alphabet) {
            if (c == text[i]) continue;
            std::string typo = text;
            typo[i] = c;
            EXPECT_TRUE(std::holds_alternative<MatchCodes::CodeError>(Decode(typo, kDigest)))
                << "position " << i << " as " << c;
        }
}

// Output and errors are kept apart, so a test can demand that a bad code prints nothing at all to
// the first.
struct Replay {
    int code;
    std::string out;
    std::string err;
};

// An empty overlay means the shipped data; otherwise files under the overlay replace those of the
// same path.
Replay PlayCode(const std::string& text, const std::filesystem::path& overlay = {}) {
    fivelanes::RunnerOptions o;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    o.assetsOverlay = overlay;
    std::ostringstream out, err;
    int code = fivelanes::RunReplay(o, text, out, err);
    return {code, out.str(), err.str()};
}

// The code a script prints.
std::string CodeOf(const std::string& script) {
    // Runs the script with a final "code" command and cuts the code out of the printed text.
    fivelanes::RunnerOptions o;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    o.scriptText = script + "\ncode\n";
    std::ostringstream out;
    fivelanes::RunScript(o, out);
    std::string text = out.str();
    // The last "code: " line is the one wanted. The label has 6 characters, so with the label at
    // 100 and its line end at 126 the code is the 20 characters from 106.
    auto at = text.rfind("code: ");
    return at == std::string::npos ? "" : text.substr(at + 6, text.find('\n', at) - at - 6);
}

TEST(MatchCode, BadCodesGiveOneMessageAndNoReplay) {
    const std::string good = CodeOf(
        "seed 4\nmode ai Easy\nbuy A 灯笼圆盾 1\nbuy A 中级骑士 2\nbuy A 初级骑士 3\n"
        "buy A 初级骑士 4\nbuy A 初级骑士 5\nstart\nend");
    // The cases below cut this text at fixed places. More than 20 characters also leaves at least
    // 18 in the truncated case, long enough to reach the check and not the "too short" message.
    ASSERT_GT(good.size(), 20u);
    // The unchanged code must replay first, so that each failure below comes from the change made
    // to it.
    Replay ok = PlayCode(good);
    ASSERT_EQ(ok.code, fivelanes::kRunOk) << ok.err;
    EXPECT_NE(ok.out.find("result: "), std::string::npos);

    // Three A purchases on the same lane: the third is refused by the game.
    const std::uint16_t digest = [] {
        // The codes built by hand need the digest of the real assets. With any other they would be
        // turned down as made for another catalogue, before their moves were looked at.
        engine::World world({FIVELANES_ASSETS_DIR, {}, 1, false});
        return MatchCodes::ContentDigest();
    }();
    MatchCode occupied;
    occupied.mode = Mode::TwoPlayers;
    occupied.randomState = 99;
    occupied.moves = {{EHorse::灯笼圆盾, 1}, {EHorse::灯笼圆盾, 1}, {EHorse::初级骑士, 1}};
    MatchCode notRefused = occupied;
    // Marked as refused although the coins suffice: the replay must notice that the purchase
    // succeeds where the code says it failed.
    notRefused.moves = {{EHorse::初级骑士, Move::kRefused}};
    MatchCode unknownKind = occupied;
    // Encode writes this number without complaint, and it is the reading side that must reject it
    // as no move.
    unknownKind.moves = {{static_cast<EHorse>(25), 2}};

    // The same catalogue with one more blank line at its end is another catalogue.
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    fs::path overlay = fs::temp_directory_path() / ("fivelanes_codes_" + std::to_string(getpid()));
    fs::create_directories(overlay / "data");
    fs::copy_file(fs::path(FIVELANES_ASSETS_DIR) / "data/HorseSO.json",
                  overlay / "data/HorseSO.json", fs::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the added byte is in the file
    // before any replay reads it.
    std::ofstream(overlay / "data/HorseSO.json", std::ios::app) << "\n";

    std::string wrongCheck = good;
    // The replacement always differs from the old character and is itself allowed in codes, so the
    // check fails and not the test for unknown characters.
    wrongCheck.back() = wrongCheck.back() == '0' ? '1' : '0';
    // The message is searched for within the error output, so a case may give only the start of
    // it.
    struct Case {
        const char* name;
        std::string text;
        fs::path overlay;
        const char* message;
    };
    // Each text fails at a different stage: length, characters, check, digest, then the moves. The
    // Chinese case also demands that the message names the whole character, which is several bytes
    // in UTF-8, and not its first byte.
    const Case cases[] = {
        {"empty", "", {}, "not a match code: too short (0 characters)"},
        {"a character that is not in codes",
         good.substr(0, 5) + "*" + good.substr(6),
         {},
         "not a match code: \"*\" is not one of its letters and digits"},
        {"a Chinese character",
         "回放" + good,
         {},
         "not a match code: \"回\" is not one of its letters and digits"},
        {"truncated",
         good.substr(0, good.size() - 3),
         {},
         "the match code does not check out: a character is wrong, missing or extra"},
        {"too short to be a code", good.substr(0, 10), {}, "not a match code: too short"},
        {"wrong check character", wrongCheck, {}, "the match code does not check out"},
        {"another catalogue", good, overlay,
         "the match code was made with another horse catalogue or other computer tables than "
         "this version's"},
        {"a move the game refuses",
         Encode(occupied, digest),
         {},
         "move 3 of the match code (buy 初级骑士 on lane 1) is refused: lane 1 is occupied for A"},
        {"a refused purchase that goes through",
         Encode(notRefused, digest),
         {},
         "move 1 of the match code (try 初级骑士 with too few coins) is refused: the purchase "
         "went through"},
        {"an unknown kind",
         Encode(unknownKind, digest),
         {},
         "move 1 of the match code is not a move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay r = PlayCode(c.text, c.overlay);
        EXPECT_EQ(r.code, fivelanes::kRunBadScript);
        EXPECT_EQ(r.out, "") << "nothing of a wrong replay is printed";
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One line break means one message: no second error may follow the first.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Removed only after the loop, since the case with another catalogue still reads it.
    fs::remove_all(overlay);
}

// The end scene's code is the one the runner prints, and 复制 (shown only with a clipboard)
// puts exactly it on the clipboard.
// Each match's end asks for the digest again: a catalogue rewritten in place between matches
// is another catalogue, and written back it is the first one again.
TEST(MatchCode, TheDigestFollowsADataFileRewrittenInPlace) {
    namespace fs = std::filesystem;
    const fs::path overlay =
        fs::temp_directory_path() / ("fivelanes_digest_" + std::to_string(getpid()));
    fs::create_directories(overlay / "data");
    const fs::path file = overlay / "data/HorseSO.json";
    fs::copy_file(fs::path(FIVELANES_ASSETS_DIR) / "data/HorseSO.json", file,
                  fs::copy_options::overwrite_existing);
    // Opens a new World on each call, as each match does, and captures the overlay by reference,
    // so it sees the file as it is at that moment.
    auto digest = [&] {
        engine::World world({FIVELANES_ASSETS_DIR, overlay, 1, false});
        return MatchCodes::ContentDigest();
    };
    const std::uint16_t shipped = [] {
        engine::World world({FIVELANES_ASSETS_DIR, {}, 1, false});
        return MatchCodes::ContentDigest();
    }();
    // The copy lies under another path but has the same bytes, so the digest must follow the
    // content and not the place. Asking twice must not change it either.
    EXPECT_EQ(digest(), shipped);
    EXPECT_EQ(digest(), shipped);
    // A blank line leaves the JSON's meaning as it was; one more byte is enough for another
    // digest.
    std::ofstream(file, std::ios::app) << "\n";
    const std::uint16_t changed = digest();
    EXPECT_NE(changed, shipped);
    // Still the changed value on a second reading, with the file untouched in between.
    EXPECT_EQ(digest(), changed);
    // Overwriting drops the added byte, and the first digest must come back.
    fs::copy_file(fs::path(FIVELANES_ASSETS_DIR) / "data/HorseSO.json", file,
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(digest(), shipped);
    fs::remove_all(overlay);
}

TEST(MatchCode, TheEndSceneShowsTheCodeAndCopiesItWhereThereIsAClipboard) {
    const std::string script =
        "seed 4\nmode ai Easy\nbuy A 灯笼圆盾 1\nbuy A 中级骑士 2\nbuy A 初级骑士 3\n"
        "buy A 初级骑士 4\nbuy A 初级骑士 5\nstart\nend";
    // The same script and seed are played again below, so the panel's code can be compared with
    // this one character by character.
    const std::string printed = CodeOf(script);
    for (bool clipboard : {false, true}) {
        SCOPED_TRACE(clipboard);
        fivelanes::RunnerOptions o;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        o.scriptText = script;
        o.clipboard = clipboard;
        // A failed ASSERT inside the callback leaves only the callback, and a callback that is
        // never called checks nothing. The flag, set on its last line, exposes both.
        bool checked = false;
        o.atEnd = [&](engine::World& world) {
            engine::GameObject* canvas = world.activeScene()->FindObject("EndChoices");
            ASSERT_NE(canvas, nullptr);
            auto* panel = canvas->GetComponent<MatchCodePanel>();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->code(), printed);
            engine::Transform* copy = canvas->transform()->Find("MatchCode/CopyButton");
            ASSERT_NE(copy, nullptr);
            // The button exists in both runs; only its visibility depends on the clipboard.
            EXPECT_EQ(copy->gameObject()->activeInHierarchy(), clipboard);
            if (clipboard) {
                // Invokes the handler directly, without a pointer click, so the button's place on
                // the screen does not matter here.
                copy->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
                // The cast relies on RunScript giving the world a headless backend, whose
                // clipboardText records what was copied.
                auto* backend = static_cast<engine::headless::HeadlessBackend*>(world.backend());
                EXPECT_EQ(backend->clipboardText, printed);
                EXPECT_EQ(panel->copyCaption->text(), "已复制");
            }
            checked = true;
        };
        std::ostringstream out;
        EXPECT_EQ(fivelanes::RunScript(o, out), fivelanes::kRunOk);
        EXPECT_TRUE(checked);
    }
}

}  // namespace
