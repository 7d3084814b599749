#pragma once
// Scene names and build indices of the build list. A scene's name is its path's file name
// without the extension ("Scenes/Menu.scene" -> "Menu").
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Services {

class SceneControllerUtility {
  public:
    SceneControllerUtility() = delete;

    // Build index and name of the active scene (-1 and "" when there is none).
    static int SceneIndex();
    static std::string SceneName();

    // -1 with a warning when no scene of the build list has this name.
    static int ToSceneIndex(std::string_view sceneName);
    // No name, with a warning, when the build list has no scene at this index.
    static std::optional<std::string> ToSceneName(int sceneIndex);
    static std::string GetSceneName(std::string_view path);

    // The tables, built from the build list on first use (and again if the list is replaced).
    static const std::map<int, std::string>& sceneNameDict();
    static const std::map<std::string, int, std::less<>>& sceneIndexDict();

  private:
    static void EnsureTables();
};

}  // namespace Services
