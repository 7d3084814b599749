#include "engine/DataFiles.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/Resources.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Far more files than the game has: a process that reads ever new files (tests with temporary
// folders) starts afresh instead of growing.
constexpr std::size_t kMaxRemembered = 512;

struct ParsedText {
    std::string text;
    std::shared_ptr<const nlohmann::json> value;
};

struct SoundLength {
    FileStamp stamp;
    float seconds = 0;
};

struct Memory {
    std::mutex mutex;
    std::map<std::string, ParsedText> json;
    std::map<std::string, SoundLength> wav;
};

Memory& memory() {
    static Memory m;
    return m;
}

// The whole file, refused before it is read when it is larger than a data file may be. Read
// through C stdio: every world reads its data files again, and a stream costs far more to set
// up than these few kilobytes cost to read.
std::string ReadText(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(file, ec);
    if (!ec && bytes > kMaxDataFileBytes)
        throw ResourceError(file.string() + ": " + std::to_string(bytes) +
                            " bytes, more than a data file may hold (" +
                            std::to_string(kMaxDataFileBytes) + ")");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) throw ResourceError("cannot read " + file.string());
    std::string text;
    if (!ec) {
        text.resize(static_cast<std::size_t>(bytes));
        text.resize(std::fread(text.data(), 1, text.size(), in.get()));
    }
    // Whatever the file grew by since its size was taken.
    char more[4096];
    while (std::size_t got = std::fread(more, 1, sizeof more, in.get())) {
        text.append(more, got);
        if (text.size() > kMaxDataFileBytes) break;
    }
    return text;
}

float WavSeconds(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string_view(riff, 4) != "RIFF" ||
        std::string_view(riff + 8, 4) != "WAVE")
        return 0;
    std::uint32_t byteRate = 0;
    char header[8];
    while (in.read(header, 8)) {
        std::uint32_t size = 0;
        for (int i = 7; i >= 4; --i) size = size << 8 | static_cast<unsigned char>(header[i]);
        std::string_view id(header, 4);
        if (id == "fmt " && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return 0;
            for (int i = 11; i >= 8; --i)
                byteRate = byteRate << 8 | static_cast<unsigned char>(fmt[i]);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            return byteRate > 0 ? static_cast<float>(static_cast<double>(size) / byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace

bool StampOf(const fs::path& file, FileStamp& stamp) {
    std::error_code ec;
    stamp.size = fs::file_size(file, ec);
    if (ec) return false;
    const auto modified = fs::last_write_time(file, ec);
    if (ec) return false;
    stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    return true;
}

std::shared_ptr<const nlohmann::json> SharedDataJson(const fs::path& file) {
    // The text is read every time (a few kilobytes) and compared with the one parsed before:
    // only the parse is saved, so a file rewritten within the clock's tick is never missed.
    std::string text = ReadText(file);
    const std::string key = file.string();
    Memory& m = memory();
    {
        std::lock_guard lock(m.mutex);
        auto it = m.json.find(key);
        if (it != m.json.end() && it->second.text == text) return it->second.value;
    }
    // Parsed outside the lock: two worlds asking at once both parse, and the same text wins.
    auto parsed = std::make_shared<const nlohmann::json>(ParseDataJson(text, key));
    std::lock_guard lock(m.mutex);
    if (m.json.size() >= kMaxRemembered) m.json.clear();
    m.json[key] = {std::move(text), parsed};
    return parsed;
}

float SharedWavSeconds(const fs::path& file) {
    FileStamp stamp;
    if (!StampOf(file, stamp)) return 0;
    const std::string key = file.string();
    Memory& m = memory();
    {
        std::lock_guard lock(m.mutex);
        auto it = m.wav.find(key);
        if (it != m.wav.end() && it->second.stamp == stamp) return it->second.seconds;
    }
    const float seconds = WavSeconds(file);
    std::lock_guard lock(m.mutex);
    if (m.wav.size() >= kMaxRemembered) m.wav.clear();
    m.wav[key] = {stamp, seconds};
    return seconds;
}

void ForgetDataFiles() {
    Memory& m = memory();
    std::lock_guard lock(m.mutex);
    m.json.clear();
    m.wav.clear();
}

}  // namespace engine
