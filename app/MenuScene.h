#pragma once
// The main menu (build index 0): title, the mode buttons, the computer's level panel, the help
// panel with its pages, the two transition animations, and the run's kept services (the scene
// controller with its event bus, the play-mode record, the sound service).
#include "engine/Scene.h"

namespace fivelanes {
void BuildMenuScene(engine::Scene& scene);
}
