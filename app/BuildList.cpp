#include "app/BuildList.h"

#include "app/EndScene.h"
#include "app/GameScene.h"
#include "app/MenuScene.h"
#include "app/RandomGameScene.h"

namespace fivelanes {

std::vector<engine::SceneEntry> BuildList() {
    return {
        {"Menu", "Scenes/Menu.scene", BuildMenuScene},
        {"Game", "Scenes/Game.scene", BuildGameScene},
        {"RandomGame", "Scenes/RandomGame.scene", BuildRandomGameScene},
        {"End", "Scenes/End.scene", BuildEndScene},
    };
}

}  // namespace fivelanes
