// The resource manifest (an overlay's manifest.json over the shipped assets): either an error
// naming the manifest, or every entry it lists is found under its name, inside the assets
// folders, with a texture size the renderer can hold and a sound length that is a length.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzWorld.h"
#include "engine/Resources.h"

namespace {

bool Inside(const std::filesystem::path& file) {
    const std::string f = file.lexically_normal().string();
    auto under = [&](const std::filesystem::path& dir) {
        const std::string d = dir.lexically_normal().string();
        return f.compare(0, d.size(), d) == 0;
    };
    return under(FIVELANES_ASSETS_DIR) || under(fuzz::SharedOverlay().dir());
}

// The manifest's entries of one section, or an empty object when the text holds none.
nlohmann::json Section(const nlohmann::json& manifest, const char* key) {
    if (manifest.is_object() && manifest.contains(key) && manifest[key].is_object())
        return manifest[key];
    return nlohmann::json::object();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    fuzz::SharedOverlay().Write("manifest.json", text);
    engine::ResourceStore store(FIVELANES_ASSETS_DIR, fuzz::SharedOverlay().dir());
    try {
        store.LoadTexture("");
    } catch (const engine::ResourceError& e) {
        const std::string why = e.what();
        FUZZ_CHECK(why.find("manifest.json") != std::string::npos,
                   "an error that does not name the manifest: %s", why.c_str());
        return 0;
    }
    // The manifest loaded, so it is JSON within the limits: every entry must be there.
    const nlohmann::json manifest = engine::ParseDataJson(text, "manifest.json");
    const nlohmann::json textures = Section(manifest, "textures");
    for (const auto& [name, entry] : textures.items()) {
        auto tex = store.LoadTexture(name);
        FUZZ_CHECK(tex != nullptr, "texture %s missing", name.c_str());
        FUZZ_CHECK(Inside(tex->file), "texture file outside the assets: %s",
                   tex->file.string().c_str());
        FUZZ_CHECK(
            (tex->width == 0 && tex->height == 0) ||
                (tex->width >= 1 && tex->width <= 4096 && tex->height >= 1 && tex->height <= 4096),
            "texture size %dx%d", tex->width, tex->height);
    }
    const nlohmann::json sounds = Section(manifest, "sounds");
    for (const auto& [name, entry] : sounds.items()) {
        auto clip = store.LoadSound(name);
        FUZZ_CHECK(clip != nullptr, "sound %s missing", name.c_str());
        FUZZ_CHECK(Inside(clip->file), "sound file outside the assets: %s",
                   clip->file.string().c_str());
        FUZZ_CHECK(std::isfinite(clip->length) && clip->length >= 0, "sound length %g",
                   static_cast<double>(clip->length));
    }
    const nlohmann::json dataFiles = Section(manifest, "data");
    for (const auto& [name, entry] : dataFiles.items()) {
        FUZZ_CHECK(Inside(store.DataFile(name)), "data file outside the assets: %s",
                   store.DataFile(name).c_str());
        try {
            FUZZ_CHECK(store.LoadData(name).has_value(), "data %s missing", name.c_str());
        } catch (const engine::ResourceError&) {
            // A file that is no JSON, or none at all: said by the error.
        }
    }
    return 0;
}
