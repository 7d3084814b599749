#include "engine/Resources.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

ResourceStore::ResourceStore(fs::path root, fs::path overlay)
    : root_(std::move(root)), overlay_(std::move(overlay)) {}

void ResourceStore::SetRoot(fs::path root) {
    root_ = std::move(root);
    manifestLoaded_ = false;
}

void ResourceStore::SetOverlay(fs::path overlay) {
    overlay_ = std::move(overlay);
    manifestLoaded_ = false;
}

namespace {
// Paths in the data files are UTF-8 whatever the platform's narrow encoding.
fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}
}  // namespace

fs::path ResourceStore::Resolve(const std::string& relative) const {
    if (!overlay_.empty()) {
        fs::path o = overlay_ / FromUtf8(relative);
        std::error_code ec;
        if (fs::exists(o, ec)) return o;
    }
    return root_ / FromUtf8(relative);
}

namespace {
// The playing time of a PCM WAV file from its header: the data chunk's size over the byte rate
// of its format chunk. 0 when the file is missing or not a WAV file.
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

// The game's data files are a few kilobytes, nested a few levels: far larger or deeper input is
// refused before it can exhaust memory or the stack of code that walks the values recursively.
constexpr std::uintmax_t kMaxJsonBytes = 4u << 20;
constexpr int kMaxJsonDepth = 32;

nlohmann::json ReadJson(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(file, ec);
    if (!ec && bytes > kMaxJsonBytes)
        throw ResourceError(file.string() + ": " + std::to_string(bytes) +
                            " bytes, more than a data file may hold (" +
                            std::to_string(kMaxJsonBytes) + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseDataJson(ss.str(), file.string());
}

// A file the manifest names: a path relative to the assets folder that stays inside it (no
// root, no "..", no NUL byte), so a manifest cannot make the game read files elsewhere.
bool InsideAssets(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos) return false;
    const fs::path p = FromUtf8(relative);
    if (p.has_root_name() || p.has_root_directory()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// A texture's size in pixels: what a renderer can hold comfortably.
constexpr int kMaxTextureSide = 4096;
}  // namespace

nlohmann::json ParseDataJson(std::string_view text, const std::string& file) {
    if (text.size() > kMaxJsonBytes)
        throw ResourceError(file + ": " + std::to_string(text.size()) +
                            " bytes, more than a data file may hold (" +
                            std::to_string(kMaxJsonBytes) + ")");
    auto depthLimit = [&file](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxJsonDepth)
            throw ResourceError(file + ": values nested more than " +
                                std::to_string(kMaxJsonDepth) + " deep");
        return true;
    };
    try {
        return nlohmann::json::parse(text, depthLimit);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(file + ": not valid JSON: " + e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for any number type (1e400).
        throw ResourceError(file + ": not valid JSON: " + e.what());
    }
}

void ResourceStore::LoadManifest() {
    if (manifestLoaded_) return;
    manifestLoaded_ = true;
    data_.clear();
    textures_.clear();
    sounds_.clear();
    if (root_.empty()) return;
    fs::path file = Resolve("manifest.json");
    nlohmann::json m = ReadJson(file);
    auto section = [&](const char* key) -> const nlohmann::json& {
        static const nlohmann::json empty = nlohmann::json::object();
        if (!m.contains(key)) return empty;
        if (!m[key].is_object())
            throw ResourceError(file.string() + ": \"" + key + "\" must be an object");
        return m[key];
    };
    // The path of an entry, checked.
    auto relative = [&](const nlohmann::json& path, const std::string& what) {
        if (!path.is_string() || !InsideAssets(path.get<std::string>()))
            throw ResourceError(file.string() + ": " + what +
                                " must be a path inside the assets folder, got " + path.dump());
        return path.get<std::string>();
    };
    for (auto& [name, path] : section("data").items())
        data_[name] = relative(path, "data \"" + name + "\"");
    for (const auto& item : section("textures").items()) {
        // Named, not bound, so that the size check below may capture it.
        const std::string& name = item.key();
        const nlohmann::json& entry = item.value();
        auto tex = std::make_shared<Texture>();
        tex->name = name;
        if (entry.is_string()) {
            tex->file = Resolve(relative(entry, "texture \"" + name + "\""));
        } else if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
            tex->file =
                Resolve(relative(entry["file"], "texture \"" + name + "\": field \"file\""));
            if (entry.contains("size")) {
                const nlohmann::json& size = entry["size"];
                auto side = [&](std::size_t i) {
                    const nlohmann::json& v = size[i];
                    if (!v.is_number_integer() || v.get<std::int64_t>() < 1 ||
                        v.get<std::int64_t>() > kMaxTextureSide)
                        throw ResourceError(file.string() + ": texture \"" + tex->name +
                                            "\": field \"size\": each side must be a whole "
                                            "number of pixels from 1 to " +
                                            std::to_string(kMaxTextureSide) + ", got " + v.dump());
                    return static_cast<int>(v.get<std::int64_t>());
                };
                if (!size.is_array() || size.size() != 2)
                    throw ResourceError(file.string() + ": texture \"" + name +
                                        "\": field \"size\": must be [width, height]");
                tex->width = side(0);
                tex->height = side(1);
            }
        } else {
            throw ResourceError(file.string() + ": texture \"" + name + "\" needs a \"file\"");
        }
        textures_[name] = tex;
    }
    for (auto& [name, path] : section("sounds").items()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->file = Resolve(relative(path, "sound \"" + name + "\""));
        clip->length = WavSeconds(clip->file);
        sounds_[name] = clip;
    }
}

std::string ResourceStore::DataFile(const std::string& name) {
    LoadManifest();
    auto it = data_.find(name);
    return it == data_.end() ? std::string{} : Resolve(it->second).string();
}

std::optional<nlohmann::json> ResourceStore::LoadData(const std::string& name) {
    LoadManifest();
    auto it = data_.find(name);
    if (it == data_.end()) return std::nullopt;
    return ReadJson(Resolve(it->second));
}

std::shared_ptr<const Texture> ResourceStore::LoadTexture(const std::string& name) {
    LoadManifest();
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<const AudioClip> ResourceStore::LoadSound(const std::string& name) {
    LoadManifest();
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

void ResourceStore::RegisterTemplate(const std::string& name,
                                     std::function<GameObject*(Transform*)> build) {
    templates_[name] = std::make_shared<const Template>(Template{name, std::move(build)});
}

std::shared_ptr<const Template> ResourceStore::GetTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

}  // namespace engine
