#pragma once
// The game's scenes in build order: 0 menu, 1 standard match, 2 random-mode match, 3 end scene.
#include <vector>

#include "engine/SceneManager.h"

namespace fivelanes {
std::vector<engine::SceneEntry> BuildList();
}
