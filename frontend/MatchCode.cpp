/*
 * Turns a match into a short text and back. FromMatch folds the game's move log into a MatchCode;
 * Encode packs it into bits, pads them to 5-bit characters and adds a check character; Decode
 * undoes this and returns either the match or a readable error. ContentDigest ties a code to the
 * data files, so that Decode can refuse one made with others. Encode and Decode must agree on the
 * order and width of every field. Decode checks the form only, not whether a purchase was
 * affordable or its lane free.
 */
#include "frontend/MatchCode.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "battle/GameCore.h"
#include "engine/Resources.h"

namespace MatchCodes {
namespace {

// A character's position is its value: A is 10, Z is 31. The 32 entries fill exactly 5 bits.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Format, digest, mode, level, random-mode level and random state, in that order: 84 bits.
constexpr int kHeaderBits = 4 + 10 + 2 + 2 + 2 + 64;
// These stand in the lane bits after horse number 0, which no purchase uses, so they cannot be
// taken for a lane.
constexpr int kFightStoppedMarker = 6;
constexpr int kFightEndedMarker = 7;

class BitWriter {
  public:
    // Highest bit first: Put(6, 3) appends 1, 1, 0. Bits of the value above the given width are
    // dropped.
    void Put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i & 1) != 0);
    }
    const std::vector<bool>& bits() const { return bits_; }

  private:
    std::vector<bool> bits_;
};

class BitReader {
  public:
    explicit BitReader(std::vector<bool> bits) : bits_(std::move(bits)) {}
    std::size_t left() const { return bits_.size() - pos_; }
    // Does not check the end: the caller makes sure that left() covers the bits it takes.
    std::uint64_t Take(int bits) {
        std::uint64_t v = 0;
        for (int i = 0; i < bits; ++i) v = v << 1 | (bits_[pos_++] ? 1 : 0);
        return v;
    }
    // The padding at the end is fewer than 5 bits, all zero.
    bool OnlyPadding() const {
        if (left() >= 5) return false;
        for (std::size_t i = pos_; i < bits_.size(); ++i)
            if (bits_[i]) return false;
        return true;
    }

  private:
    std::vector<bool> bits_;
    std::size_t pos_ = 0;
};

// CRC-5 (x^5 + x^2 + 1) of the bits: a changed character changes at most 5 neighbouring bits,
// which this always notices.
int Crc5(const std::vector<bool>& bits) {
    // Starting from ones rather than zero lets leading zero bits count too. From 0x1f a first bit
    // 1 gives 0x1e, a first bit 0 gives 0x1b.
    int crc = 0x1f;
    for (bool b : bits) {
        bool top = (crc >> 4 & 1) != (b ? 1 : 0);
        crc = (crc << 1) & 0x1f;
        if (top) crc ^= 0x05;
    }
    return crc;
}

std::uint32_t Fnv1a(std::uint32_t h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// A character of a code as its value, or -1. O, I and L read as 0, 1 and 1.
int ValueOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Names and order both enter the digest, so changing either makes existing codes fail to match.
// The arrays of two parses below rely on this count.
constexpr const char* kDigested[] = {"HorseSO", "AIConfigs"};

std::uint16_t DigestOfFiles() {
    std::uint32_t h = 2166136261u;
    for (const char* name : kDigested) {
        std::ifstream in(engine::Resources::DataFile(name), std::ios::binary);
        std::ostringstream bytes;
        // A file that cannot be opened adds only its name, so there is still a digest.
        if (in) bytes << in.rdbuf();
        h = Fnv1a(Fnv1a(h, name), bytes.str());
    }
    // Folds all 32 bits into the 10 that the header has room for.
    return static_cast<std::uint16_t>((h ^ h >> 10 ^ h >> 20 ^ h >> 30) & 0x3ff);
}

// The digest of the files whose parses are these: a data file's shared parse is handed out
// again only while the file holds the very bytes it was made from, so the same two parses
// mean the same bytes. Every match's end needs the digest; worlds on several threads share it.
struct KnownDigest {
    std::mutex mutex;
    // Holding the parses keeps their addresses from being reused, so an equal pointer really means
    // the same parse.
    std::array<std::shared_ptr<const nlohmann::json>, 2> parses;
    std::uint16_t digest = 0;
};

KnownDigest& knownDigest() {
    static KnownDigest d;
    return d;
}

// The two files' shared parses, both null when either is missing or no JSON.
std::array<std::shared_ptr<const nlohmann::json>, 2> Parses() {
    std::array<std::shared_ptr<const nlohmann::json>, 2> parses;
    try {
        for (std::size_t i = 0; i < parses.size(); ++i)
            parses[i] = engine::Resources::LoadSharedData(kDigested[i]);
    } catch (const std::exception&) {
        parses = {};  // not JSON: the bytes are digested all the same
    }
    if (!parses[0] || !parses[1]) parses = {};
    return parses;
}
}  // namespace

std::uint16_t ContentDigest() {
    const auto parses = Parses();
    KnownDigest& known = knownDigest();
    if (parses[0]) {
        std::lock_guard lock(known.mutex);
        // Compares pointers, not JSON contents, which keeps the check cheap.
        if (known.parses == parses) return known.digest;
    }
    // Read without the lock, so other threads are not held up by file access; at worst two of them
    // do the same work.
    const std::uint16_t digest = DigestOfFiles();
    // Kept only when the files stood still while they were read.
    if (parses[0] && Parses() == parses) {
        std::lock_guard lock(known.mutex);
        known.parses = parses;
        known.digest = digest;
    }
    return digest;
}

std::string Encode(const MatchCode& code, std::uint16_t digest) {
    BitWriter w;
    w.Put(kFormat, 4);
    w.Put(digest & 0x3ff, 10);
    w.Put(static_cast<std::uint64_t>(code.mode), 2);
    w.Put(static_cast<std::uint64_t>(code.level), 2);
    w.Put(static_cast<std::uint64_t>(code.randomModeLevel), 2);
    w.Put(code.randomState, 64);
    for (const Move& m : code.moves) {
        w.Put(static_cast<std::uint64_t>(m.horse), 5);
        w.Put(static_cast<std::uint64_t>(m.lane), 3);
    }
    if (code.started) {
        w.Put(0, 5);
        if (code.fightSteps) {
            w.Put(kFightStoppedMarker, 3);
            // Held to 16 bits: 70000 steps are written as 65535, a negative count as 0.
            w.Put(static_cast<std::uint64_t>(std::clamp(*code.fightSteps, 0, 0xffff)), 16);
        } else {
            w.Put(kFightEndedMarker, 3);
        }
    }
    // Padding comes before the checksum because Decode sees whole characters and sums the padding
    // too. One move makes 84 + 8 = 92 bits, padded to 95: 19 characters and the check character.
    std::vector<bool> bits = w.bits();
    while (bits.size() % 5 != 0) bits.push_back(false);
    std::string text;
    for (std::size_t i = 0; i < bits.size(); i += 5) {
        int v = 0;
        for (std::size_t k = 0; k < 5; ++k) v = v << 1 | (bits[i + k] ? 1 : 0);
        text += kAlphabet[static_cast<std::size_t>(v)];
    }
    text += kAlphabet[static_cast<std::size_t>(Crc5(bits))];
    return text;
}

std::variant<MatchCode, CodeError> Decode(std::string_view text, std::uint16_t digest) {
    std::vector<int> values;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Separators and line breaks are skipped, so a code may be typed in groups or wrapped.
        if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
        int v = ValueOf(c);
        if (v < 0) {
            // The whole character, also one of several bytes (UTF-8).
            std::size_t end = i + 1;
            if (static_cast<unsigned char>(c) >= 0xC0)
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
            return CodeError{
                fmt::format("not a match code: \"{}\" is not one of its letters and digits",
                            text.substr(i, end - i))};
        }
        values.push_back(v);
    }
    // The header and check character need 89 bits, so 18 characters is the least that passes.
    if (values.size() * 5 < kHeaderBits + 5)
        return CodeError{fmt::format("not a match code: too short ({} characters)", values.size())};
    std::vector<bool> bits;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        for (int k = 4; k >= 0; --k) bits.push_back((values[i] >> k & 1) != 0);
    // Checked before any field is read, so a typing error is reported as one and not as a strange
    // format or mode.
    if (Crc5(bits) != values.back())
        return CodeError{
            "the match code does not check out: a character is wrong, missing or extra"};

    BitReader r(bits);
    MatchCode code;
    // The format comes first because the meaning of all later bits depends on it.
    if (int format = static_cast<int>(r.Take(4)); format != kFormat)
        return CodeError{fmt::format("the match code is of format {}, this version reads format {}",
                                     format, kFormat)};
    if (r.Take(10) != (digest & 0x3ffu))
        return CodeError{
            "the match code was made with another horse catalogue or other computer tables than "
            "this version's"};
    int mode = static_cast<int>(r.Take(2));
    int level = static_cast<int>(r.Take(2));
    if (mode > 2) return CodeError{"the match code names no mode"};
    code.mode = static_cast<Mode>(mode);
    code.level = static_cast<AI::AIMode>(level);
    code.randomModeLevel = static_cast<AI::AIMode>(r.Take(2));
    code.randomState = r.Take(64);
    while (!r.OnlyPadding()) {
        if (r.left() < 8) return CodeError{"the match code ends inside a move"};
        const int n = static_cast<int>(code.moves.size()) + 1;
        int kind = static_cast<int>(r.Take(5));
        int lane = static_cast<int>(r.Take(3));
        if (code.started) return CodeError{"the match code goes on after its fight"};
        if (kind == 0) {
            code.started = true;
            if (lane == kFightStoppedMarker) {
                if (r.left() < 16) return CodeError{"the match code ends inside a move"};
                code.fightSteps = static_cast<int>(r.Take(16));
            } else if (lane != kFightEndedMarker) {
                return CodeError{fmt::format("move {} of the match code is not a move", n)};
            }
            // Goes round again rather than returning, so that anything but padding after the fight
            // marker is refused.
            continue;
        }
        if (kind >= kHorseKindCount || lane == 7)
            return CodeError{fmt::format("move {} of the match code is not a move", n)};
        code.moves.push_back({static_cast<EHorse>(kind), lane});
    }
    return code;
}

MatchCode FromMatch(const GameCore& core) {
    MatchCode code;
    code.mode = core._ifRandom ? Mode::Random : core.ifAI ? Mode::Computer : Mode::TwoPlayers;
    // Without a computer player the level is always Easy, so whatever aiMode holds does not alter
    // the code.
    code.level = core.ifAI ? core.aiMode : AI::AIMode::Easy;
    code.randomModeLevel = core.startRandomModeLevel;
    code.randomState = core.startRandomState;
    // The purchase not yet placed or undone (None: no horse is held).
    EHorse held = EHorse::None;
    // Bought then Placed on lane 3 becomes one move with lane 3; Bought then Undone becomes one
    // with kUndone. A refusal leaves the held horse alone, and a horse still held at the end is
    // left out.
    for (const MatchMove& m : core.moves) {
        switch (m.kind) {
            case MatchMove::Kind::Bought:
                held = m.horse;
                break;
            case MatchMove::Kind::Refused:
                code.moves.push_back({m.horse, Move::kRefused});
                break;
            case MatchMove::Kind::Placed:
                if (held != EHorse::None) code.moves.push_back({held, m.lane});
                held = EHorse::None;
                break;
            case MatchMove::Kind::Undone:
                if (held != EHorse::None) code.moves.push_back({held, Move::kUndone});
                held = EHorse::None;
                break;
        }
    }
    // fightSteps is not set here, so Encode writes the ended marker unless the caller fills it in.
    code.started = core.currentState == GameState::Fighting;
    return code;
}

std::string Describe(const Move& move) {
    const std::string kind(ToText(move.horse));
    // Undo and refusal share the lane field, so both are ruled out before it is printed as a lane.
    if (move.lane == Move::kUndone) return fmt::format("buy {}, then undo", kind);
    if (move.lane == Move::kRefused) return fmt::format("try {} with too few coins", kind);
    return fmt::format("buy {} on lane {}", kind, move.lane);
}

}  // namespace MatchCodes
