#pragma once
// Shared pieces of the battle tests: a headless world on the shipped assets (with a catalogue of
// the test's own laid over them, or the shipped one with plain skills), and services created as
// scene objects. The battle knows no special skill: those are the skill tests' business.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"

namespace battle_test {

// A directory laid over the assets, holding data/HorseSO.json with the given text.
class CatalogueOverlay {
  public:
    explicit CatalogueOverlay(const std::string& json) {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("fivelanes_battle_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "HorseSO.json") << json;
    }
    ~CatalogueOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::string file() const { return (dir_ / "data" / "HorseSO.json").string(); }

  private:
    std::filesystem::path dir_;
};

// The shipped catalogue with every kind carrying the plain skill, for the whole test process.
inline const CatalogueOverlay& PlainSkillCatalogue() {
    static const CatalogueOverlay overlay([] {
        std::ifstream in(std::filesystem::path(FIVELANES_ASSETS_DIR) / "data" / "HorseSO.json");
        nlohmann::json so = nlohmann::json::parse(in);
        for (auto& horse : so["horses"]) horse["skill"] = "Skill";
        return so.dump();
    }());
    return overlay;
}

// The shipped assets with `overlay` laid over them; with none, the plain-skill catalogue.
inline engine::WorldConfig Assets(const std::filesystem::path& overlay = {}) {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    c.assetsOverlay = overlay.empty() ? PlainSkillCatalogue().dir() : overlay;
    return c;
}

// A scene object named `name` carrying a T (its Awake runs at once).
template <typename T>
T* MakeService(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace battle_test
