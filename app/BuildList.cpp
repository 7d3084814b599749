#include "app/BuildList.h"

#include "app/EndScene.h"
#include "app/GameScene.h"
#include "app/GameWiring.h"
#include "app/MenuScene.h"
#include "app/RandomGameScene.h"

namespace fivelanes {

namespace {
// Every layout first joins the game's layers in the world it builds in.
template <void (*Build)(engine::Scene&)>
void Wired(engine::Scene& scene) {
    WireGame();
    Build(scene);
}
}  // namespace

std::vector<engine::SceneEntry> BuildList() {
    return {
        {"Menu", "Scenes/Menu.scene", Wired<BuildMenuScene>},
        {"Game", "Scenes/Game.scene", Wired<BuildGameScene>},
        {"RandomGame", "Scenes/RandomGame.scene", Wired<BuildRandomGameScene>},
        {"End", "Scenes/End.scene", Wired<BuildEndScene>},
    };
}

}  // namespace fivelanes
