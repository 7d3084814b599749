/*
 * Translates between build indices and scene names for the current world's build list, and reports
 * the active scene. Both lookups go through a dictionary accessor, which first has EnsureTables
 * compare the cached paths with the live list and rebuild the tables if they differ. The
 * active-scene queries bypass the tables and ask the scene manager directly.
 */
#include "services/SceneControllerUtility.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace Services {

namespace {
struct Tables {
    std::vector<std::string> paths;  // the build list the tables were made from
    std::map<int, std::string> names;
    std::map<std::string, int, std::less<>> indices;
};

// Each world has its own build list, so its own tables.
Tables& tables() {
    return engine::World::current().State<Tables>();
}
}  // namespace

void SceneControllerUtility::EnsureTables() {
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) paths.push_back(engine::SceneManager::ScenePathByBuildIndex(i));
    Tables& t = tables();
    // Comparing the whole path list notices a replaced list without any invalidation call. An
    // empty list never counts as cached and just rebuilds empty tables.
    if (!t.names.empty() && paths == t.paths) return;
    t = Tables{};
    for (int i = 0; i < count; ++i) {
        std::string name = GetSceneName(paths[static_cast<std::size_t>(i)]);
        // emplace keeps the first entry: with "A/Menu.scene" at 0 and "B/Menu.scene" at 2, "Menu"
        // maps to 0 while both indices map to "Menu". The name is copied here because the next
        // line moves it.
        t.indices.emplace(name, i);
        t.names.emplace(i, std::move(name));
    }
    t.paths = std::move(paths);
}

const std::map<int, std::string>& SceneControllerUtility::sceneNameDict() {
    EnsureTables();
    return tables().names;
}

const std::map<std::string, int, std::less<>>& SceneControllerUtility::sceneIndexDict() {
    EnsureTables();
    return tables().indices;
}

int SceneControllerUtility::SceneIndex() {
    engine::Scene* scene = engine::SceneManager::activeScene();
    return scene ? scene->buildIndex() : -1;
}

std::string SceneControllerUtility::SceneName() {
    engine::Scene* scene = engine::SceneManager::activeScene();
    return scene ? scene->name() : std::string();
}

int SceneControllerUtility::ToSceneIndex(std::string_view sceneName) {
    const auto& dict = sceneIndexDict();
    if (auto it = dict.find(sceneName); it != dict.end()) return it->second;
    engine::Log::Warning("BuildSettings中没有名为" + std::string(sceneName) + "的场景 ");
    return -1;
}

std::optional<std::string> SceneControllerUtility::ToSceneName(int sceneIndex) {
    const auto& dict = sceneNameDict();
    if (auto it = dict.find(sceneIndex); it != dict.end()) return it->second;
    engine::Log::Warning("BuildSettings中没有索引为{0}的场景 ", sceneIndex);
    return std::nullopt;
}

std::string SceneControllerUtility::GetSceneName(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    // The last dot may belong to a folder: in "Scenes/v1.2/Menu" dot is 9 and begin 12, so the
    // result is "Menu".
    auto dot = path.rfind('.');
    // A file name without an extension keeps all of it.
    if (dot == std::string_view::npos || dot < begin) dot = path.size();
    return std::string(path.substr(begin, dot - begin));
}

}  // namespace Services
