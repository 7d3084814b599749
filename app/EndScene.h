#pragma once
// The end scene (build index 3): both teams' scores on world-space labels over the podium, the
// closing animation "EndAnim", and the button back to the menu.
#include "engine/Scene.h"

namespace fivelanes {
void BuildEndScene(engine::Scene& scene);
}
