#pragma once
// The build list of scenes and their loading: synchronous loads take effect at the end of the
// frame; asynchronous loads report progress, stop at 0.9 until activation is allowed, then
// activate at the end of a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Scene;

struct SceneEntry {
    std::string name;
    std::string path;
    std::function<void(Scene&)> build;
};

enum class LoadSceneMode { Single, Additive };

class LoadOperation {
  public:
    float progress() const { return progress_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    bool isDone() const { return isDone_; }
    int sceneIndex() const { return index_; }

  private:
    friend class World;
    int index_ = -1;
    float progress_ = 0;
    bool allowSceneActivation_ = true;
    bool isDone_ = false;
};

class SceneManager {
  public:
    static int sceneCountInBuildSettings();
    static std::string ScenePathByBuildIndex(int index);
    static Scene* activeScene();
    // How many scene switches have happened; changes with every load that took effect.
    static long sceneSwitchCount();
    // Loads at the end of this frame, replacing the active scene. Single is the only mode: an
    // additive load is refused with an error, as is an index outside the build list (false,
    // nothing loads; the async form returns no operation).
    static bool LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<LoadOperation> LoadSceneAsync(
        int index, LoadSceneMode mode = LoadSceneMode::Single);
    static void Quit();
};

// Awaitable: resumes in the first frame (after Update) after the load operation has finished.
inline WaitUntil WaitFor(std::shared_ptr<LoadOperation> op) {
    auto done = [op = std::move(op)] { return op->isDone(); };
    return WaitUntil(done);
}

}  // namespace engine
