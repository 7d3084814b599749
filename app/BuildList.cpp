#include "app/BuildList.h"

#include "app/GameScene.h"

// The other layouts join the list once their files exist.
#if __has_include("app/MenuScene.h")
#include "app/MenuScene.h"
#define FIVELANES_HAVE_MENU_SCENE 1
#endif
#if __has_include("app/RandomGameScene.h")
#include "app/RandomGameScene.h"
#define FIVELANES_HAVE_RANDOM_SCENE 1
#endif
#if __has_include("app/EndScene.h")
#include "app/EndScene.h"
#define FIVELANES_HAVE_END_SCENE 1
#endif

namespace fivelanes {

std::vector<engine::SceneEntry> BuildList() {
    std::vector<engine::SceneEntry> list = {
        {"Menu", "Scenes/Menu.scene", {}},
        {"Game", "Scenes/Game.scene", BuildGameScene},
        // The random-mode match: app/RandomGameScene.* (BuildRandomGameScene).
        {"RandomGame", "Scenes/RandomGame.scene", {}},
        // Until the end scene is laid out, the end of a match loads an empty scene here.
        {"End", "Scenes/End.scene", {}},
    };
#ifdef FIVELANES_HAVE_MENU_SCENE
    list[0].build = BuildMenuScene;
#endif
#ifdef FIVELANES_HAVE_RANDOM_SCENE
    list[2].build = BuildRandomGameScene;
#endif
#ifdef FIVELANES_HAVE_END_SCENE
    list[3].build = BuildEndScene;
#endif
    return list;
}

}  // namespace fivelanes
