#pragma once
// Resources by name through assets/manifest.json: data assets (JSON), textures, sounds, and
// object templates (recipes registered by name). Names may be Chinese; files stay ASCII.
// An overlay directory replaces files of the same relative path.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

namespace engine {

struct Texture {
    std::string name;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

struct AudioClip {
    std::string name;
    std::filesystem::path file;
    float length = 0;  // seconds, read from the WAV header (0 if it cannot be read)
};

// A failure to read or parse a data asset; the message names the file.
struct ResourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's data files are a few kilobytes, nested a few levels: far larger or deeper input is
// refused before it can exhaust memory or the stack of code that walks the values recursively.
inline constexpr std::uintmax_t kMaxDataFileBytes = 4u << 20;
inline constexpr int kMaxDataDepth = 32;

// A data file's text as JSON, under the limits every data file has (its size, how deep values
// nest). Throws ResourceError naming `file` for text that is no JSON or breaks a limit.
nlohmann::json ParseDataJson(std::string_view text, const std::string& file);

// What the manifest lists, with every file resolved against the assets folder and its overlay.
struct ManifestListing {
    std::map<std::string, std::string> data;  // name -> path relative to the assets folder
    std::map<std::string, std::shared_ptr<const Texture>> textures;
    std::map<std::string, std::shared_ptr<const AudioClip>> sounds;
};

class ResourceStore {
  public:
    ResourceStore() = default;
    explicit ResourceStore(std::filesystem::path root, std::filesystem::path overlay = {});

    void SetRoot(std::filesystem::path root);
    void SetOverlay(std::filesystem::path overlay);
    const std::filesystem::path& root() const { return root_; }

    // The file for a path relative to the assets folder, the overlay's copy first.
    std::filesystem::path Resolve(const std::string& relative) const;

    // The data asset's JSON; nullopt if the name is unknown. Throws ResourceError naming the
    // file when it cannot be read or parsed.
    std::optional<nlohmann::json> LoadData(const std::string& name);
    // The same without a copy: the parse every world of the process shares; null if the name
    // is unknown.
    std::shared_ptr<const nlohmann::json> LoadSharedData(const std::string& name);
    std::string DataFile(const std::string& name);
    std::shared_ptr<const Texture> LoadTexture(const std::string& name);
    // Every texture the manifest lists (for a backend that loads pictures ahead of their use).
    std::vector<std::shared_ptr<const Texture>> ListedTextures();
    std::shared_ptr<const AudioClip> LoadSound(const std::string& name);
    // Every sound the manifest lists (for a backend that decodes them ahead of their use).
    std::vector<std::shared_ptr<const AudioClip>> ListedSounds();

    void RegisterTemplate(const std::string& name, std::function<GameObject*(Transform*)> build);
    // The template of this name, or nullptr.
    std::shared_ptr<const Template> GetTemplate(const std::string& name) const;
    void ClearTemplates() { templates_.clear(); }

  private:
    const ManifestListing& Listing();
    std::shared_ptr<const ManifestListing> ReadListing(
        const std::shared_ptr<const nlohmann::json>& manifest, const std::filesystem::path& file);
    std::filesystem::path root_;
    std::filesystem::path overlay_;
    std::shared_ptr<const ManifestListing> listing_;
    std::map<std::string, std::shared_ptr<const Template>> templates_;
};

class Resources {
  public:
    static std::optional<nlohmann::json> LoadData(const std::string& name);
    static std::shared_ptr<const nlohmann::json> LoadSharedData(const std::string& name);
    static std::string DataFile(const std::string& name);
    static std::shared_ptr<const Texture> LoadTexture(const std::string& name);
    static std::shared_ptr<const AudioClip> LoadSound(const std::string& name);
    static std::shared_ptr<const Template> GetTemplate(const std::string& name);
    static void RegisterTemplate(const std::string& name,
                                 std::function<GameObject*(Transform*)> build);
};

}  // namespace engine
