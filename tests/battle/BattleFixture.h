#pragma once
// Shared pieces of the battle tests: a headless world on the shipped assets (optionally with a
// catalogue of the test's own laid over them), and services created as scene objects.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

inline engine::WorldConfig Assets(const std::filesystem::path& overlay = {}) {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    c.assetsOverlay = overlay;
    return c;
}

// A scene object named `name` carrying a T (its Awake runs at once).
template <typename T>
T* MakeService(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace battle_test
