#include "engine/Resources.h"

#include <fstream>
#include <sstream>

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

fs::path ResourceStore::Resolve(const std::string& relative) const {
    if (!overlay_.empty()) {
        fs::path o = overlay_ / fs::u8path(relative);
        std::error_code ec;
        if (fs::exists(o, ec)) return o;
    }
    return root_ / fs::u8path(relative);
}

namespace {
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(file.string() + ": not valid JSON: " + e.what());
    }
}
}  // namespace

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
    for (auto& [name, path] : section("data").items()) {
        if (!path.is_string())
            throw ResourceError(file.string() + ": data \"" + name + "\" must be a path");
        data_[name] = path.get<std::string>();
    }
    for (auto& [name, entry] : section("textures").items()) {
        auto tex = std::make_shared<Texture>();
        tex->name = name;
        if (entry.is_string()) {
            tex->file = Resolve(entry.get<std::string>());
        } else if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
            tex->file = Resolve(entry["file"].get<std::string>());
            if (entry.contains("size") && entry["size"].is_array() && entry["size"].size() == 2) {
                tex->width = entry["size"][0].get<int>();
                tex->height = entry["size"][1].get<int>();
            }
        } else {
            throw ResourceError(file.string() + ": texture \"" + name + "\" needs a \"file\"");
        }
        textures_[name] = tex;
    }
    for (auto& [name, path] : section("sounds").items()) {
        if (!path.is_string())
            throw ResourceError(file.string() + ": sound \"" + name + "\" must be a path");
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->file = Resolve(path.get<std::string>());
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
