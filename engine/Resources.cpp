/*
 * Finds game files by name through a manifest that is read on the first lookup and kept until the
 * root or overlay changes. Lookups go through Listing, which takes a listing shared by the process
 * when it still matches, or has ReadListing check each entry and resolve its files. Textures and
 * sounds are resolved once, while data paths are resolved at each request. Templates are separate:
 * they live in the store's own map and need no manifest.
 */
#include "engine/Resources.h"

#include <cstdint>
#include <mutex>
#include <string_view>

#include "engine/DataFiles.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

ResourceStore::ResourceStore(fs::path root, fs::path overlay)
    : root_(std::move(root)), overlay_(std::move(overlay)) {}

void ResourceStore::SetRoot(fs::path root) {
    root_ = std::move(root);
    // The next lookup reads the manifest again under the new folder. Textures and sounds already
    // handed out live on through their shared pointers.
    listing_.reset();
}

void ResourceStore::SetOverlay(fs::path overlay) {
    overlay_ = std::move(overlay);
    listing_.reset();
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
        // With an error code, a failed check counts as a missing file and falls through to the
        // root instead of throwing.
        if (fs::exists(o, ec)) return o;
    }
    return root_ / FromUtf8(relative);
}

namespace {
// A file the manifest names: a path relative to the assets folder that stays inside it (no
// root, no "..", no NUL byte), so a manifest cannot make the game read files elsewhere.
bool InsideAssets(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos) return false;
    const fs::path p = FromUtf8(relative);
    // Both tests are needed on Windows, where "C:x" has a root name but no root directory and "/x"
    // the reverse.
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would end
    // up inside.
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// A texture's size in pixels: what a renderer can hold comfortably.
constexpr int kMaxTextureSide = 4096;
}  // namespace

nlohmann::json ParseDataJson(std::string_view text, const std::string& file) {
    if (text.size() > kMaxDataFileBytes)
        throw ResourceError(file + ": " + std::to_string(text.size()) +
                            " bytes, more than a data file may hold (" +
                            std::to_string(kMaxDataFileBytes) + ")");
    // The parser calls this while it reads, so the throw ends the parse before deeper values are
    // built. ResourceError is not one of the library's exceptions, so it passes both catches below
    // unchanged.
    auto depthLimit = [&file](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDataDepth)
            throw ResourceError(file + ": values nested more than " +
                                std::to_string(kMaxDataDepth) + " deep");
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

namespace {
// Listings without an overlay, by assets folder: each world of the process would resolve the same
// manifest to the same files again. One is used again while the manifest's text is the one it
// was made from and the sounds it measured are unchanged.
struct KnownListing {
    // Compared by pointer, not by content. Holding it here also keeps its address from being
    // reused by a later parse, which would look like a match.
    std::shared_ptr<const nlohmann::json> manifest;
    std::shared_ptr<const ManifestListing> listing;
    std::vector<FileStamp> soundStamps;  // in the listing's order of sounds
};

// Stamps follow the name order of the map, so two results can be compared position by position. A
// file that cannot be stamped gets the default stamp, so one that stays missing counts as
// unchanged.
std::vector<FileStamp> SoundStamps(const ManifestListing& listing) {
    std::vector<FileStamp> stamps;
    stamps.reserve(listing.sounds.size());
    for (const auto& [name, clip] : listing.sounds) {
        FileStamp stamp;
        if (!StampOf(clip->file, stamp)) stamp = {};
        stamps.push_back(stamp);
    }
    return stamps;
}

// One instance serves all stores of the process, so byRoot is touched only with the mutex held.
struct ListingMemory {
    std::mutex mutex;
    std::map<std::string, KnownListing> byRoot;
};

ListingMemory& listings() {
    static ListingMemory m;
    return m;
}
}  // namespace

const ManifestListing& ResourceStore::Listing() {
    if (listing_) return *listing_;
    // A manifest that fails to load leaves the store empty: the error is said once.
    static const auto kEmpty = std::make_shared<const ManifestListing>();
    // Set before the first step that can throw. After a failure, later calls return this empty
    // listing at the top until SetRoot or SetOverlay clears it.
    listing_ = kEmpty;
    if (root_.empty()) return *listing_;
    const fs::path file = Resolve("manifest.json");
    std::shared_ptr<const nlohmann::json> manifest = SharedDataJson(file);
    // The shared memory is keyed by the root alone, but this result also depends on the overlay,
    // so it is neither looked up nor stored there.
    if (!overlay_.empty()) {
        listing_ = ReadListing(manifest, file);
        return *listing_;
    }
    ListingMemory& memory = listings();
    const std::string key = root_.string();
    std::optional<KnownListing> known;
    {
        // The entry is copied out so that the lock is not held while the sound files are stamped
        // below.
        std::lock_guard lock(memory.mutex);
        auto it = memory.byRoot.find(key);
        if (it != memory.byRoot.end() && it->second.manifest == manifest) known = it->second;
    }
    // An unchanged manifest says nothing about a replaced WAV, and the listing holds clip lengths
    // measured from those files.
    if (known && SoundStamps(*known->listing) == known->soundStamps) {
        listing_ = known->listing;
        return *listing_;
    }
    auto listing = ReadListing(manifest, file);
    // Two stores may both miss and build the same listing. The later one stays in the memory, and
    // each store keeps the one it made.
    KnownListing made{manifest, listing, SoundStamps(*listing)};
    {
        std::lock_guard lock(memory.mutex);
        memory.byRoot[key] = std::move(made);
    }
    listing_ = std::move(listing);
    return *listing_;
}

// Builds the listing section by section and throws at the first bad entry, so a partly filled
// listing is never returned.
std::shared_ptr<const ManifestListing> ResourceStore::ReadListing(
    const std::shared_ptr<const nlohmann::json>& manifest, const fs::path& file) {
    auto out = std::make_shared<ManifestListing>();
    const nlohmann::json& m = *manifest;
    auto section = [&](const char* key) -> const nlohmann::json& {
        static const nlohmann::json empty = nlohmann::json::object();
        // Must come before the lookup, since indexing a const JSON object with an absent key is
        // undefined. A missing section thus reads as empty. The static object outlives the call,
        // so returning a reference to it is valid.
        if (!m.contains(key)) return empty;
        if (!m[key].is_object())
            throw ResourceError(file.string() + ": \"" + key + "\" must be an object");
        return m[key];
    };
    // The path of an entry, checked.
    auto relative = [&](const nlohmann::json& path, const std::string& what) {
        // The type test comes first because get would throw the library's own error, without the
        // file's name, for a value that is no string.
        if (!path.is_string() || !InsideAssets(path.get<std::string>()))
            throw ResourceError(file.string() + ": " + what +
                                " must be a path inside the assets folder, got " + path.dump());
        return path.get<std::string>();
    };
    // Kept relative, so the overlay is consulted at each request and not just when the listing is
    // made.
    for (auto& [name, path] : section("data").items())
        out->data[name] = relative(path, "data \"" + name + "\"");
    for (const auto& item : section("textures").items()) {
        // Named, not bound, so that the size check below may capture it.
        const std::string& name = item.key();
        const nlohmann::json& entry = item.value();
        auto tex = std::make_shared<Texture>();
        tex->name = name;
        // A plain string gives just the file and leaves width and height at 0. The object form may
        // add a size.
        if (entry.is_string()) {
            tex->file = Resolve(relative(entry, "texture \"" + name + "\""));
        } else if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
            tex->file =
                Resolve(relative(entry["file"], "texture \"" + name + "\": field \"file\""));
            if (entry.contains("size")) {
                const nlohmann::json& size = entry["size"];
                auto side = [&](std::size_t i) {
                    const nlohmann::json& v = size[i];
                    // The range is tested in 64 bits before narrowing to int. 4096 passes, 4097 is
                    // out of range, and 4096.0 is refused as a floating-point number.
                    if (!v.is_number_integer() || v.get<std::int64_t>() < 1 ||
                        v.get<std::int64_t>() > kMaxTextureSide)
                        throw ResourceError(file.string() + ": texture \"" + tex->name +
                                            "\": field \"size\": each side must be a whole "
                                            "number of pixels from 1 to " +
                                            std::to_string(kMaxTextureSide) + ", got " + v.dump());
                    return static_cast<int>(v.get<std::int64_t>());
                };
                // Has to run before side is called, because indexing a const array past its end is
                // undefined.
                if (!size.is_array() || size.size() != 2)
                    throw ResourceError(file.string() + ": texture \"" + name +
                                        "\": field \"size\": must be [width, height]");
                tex->width = side(0);
                tex->height = side(1);
            }
        } else {
            throw ResourceError(file.string() + ": texture \"" + name + "\" needs a \"file\"");
        }
        out->textures[name] = std::move(tex);
    }
    for (auto& [name, path] : section("sounds").items()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->file = Resolve(relative(path, "sound \"" + name + "\""));
        clip->length = SharedWavSeconds(clip->file);
        out->sounds[name] = std::move(clip);
    }
    return out;
}

// An unknown name gives an empty string. A known one gives a path even if no file is there, as the
// file is not opened.
std::string ResourceStore::DataFile(const std::string& name) {
    const ManifestListing& listing = Listing();
    auto it = listing.data.find(name);
    return it == listing.data.end() ? std::string{} : Resolve(it->second).string();
}

std::shared_ptr<const nlohmann::json> ResourceStore::LoadSharedData(const std::string& name) {
    const ManifestListing& listing = Listing();
    auto it = listing.data.find(name);
    if (it == listing.data.end()) return nullptr;
    return SharedDataJson(Resolve(it->second));
}

// Returns a deep copy, so the caller may change it without touching the parse that others share.
std::optional<nlohmann::json> ResourceStore::LoadData(const std::string& name) {
    auto shared = LoadSharedData(name);
    if (!shared) return std::nullopt;
    return *shared;
}

std::shared_ptr<const Texture> ResourceStore::LoadTexture(const std::string& name) {
    const ManifestListing& listing = Listing();
    auto it = listing.textures.find(name);
    return it == listing.textures.end() ? nullptr : it->second;
}

// Textures come in name order, because the listing is a sorted map.
std::vector<std::shared_ptr<const Texture>> ResourceStore::ListedTextures() {
    const ManifestListing& listing = Listing();
    std::vector<std::shared_ptr<const Texture>> out;
    out.reserve(listing.textures.size());
    for (const auto& [name, tex] : listing.textures) out.push_back(tex);
    return out;
}

std::vector<std::shared_ptr<const AudioClip>> ResourceStore::ListedSounds() {
    const ManifestListing& listing = Listing();
    std::vector<std::shared_ptr<const AudioClip>> out;
    out.reserve(listing.sounds.size());
    for (const auto& [name, clip] : listing.sounds) out.push_back(clip);
    return out;
}

std::shared_ptr<const AudioClip> ResourceStore::LoadSound(const std::string& name) {
    const ManifestListing& listing = Listing();
    auto it = listing.sounds.find(name);
    return it == listing.sounds.end() ? nullptr : it->second;
}

// Registering a name again replaces its template, while holders of the earlier one keep it alive.
// Changing the root or overlay leaves templates in place.
void ResourceStore::RegisterTemplate(const std::string& name,
                                     std::function<GameObject*(Transform*)> build) {
    templates_[name] = std::make_shared<const Template>(Template{name, std::move(build)});
}

std::shared_ptr<const Template> ResourceStore::GetTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

}  // namespace engine
