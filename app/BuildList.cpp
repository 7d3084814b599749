#include "app/BuildList.h"

namespace fivelanes {

std::vector<engine::SceneEntry> BuildList() {
    return {
        {"Menu", "Scenes/Menu.scene", {}},
        {"Game", "Scenes/Game.scene", {}},
        {"RandomGame", "Scenes/RandomGame.scene", {}},
        {"End", "Scenes/End.scene", {}},
    };
}

}  // namespace fivelanes
