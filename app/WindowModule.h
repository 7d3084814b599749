#pragma once
// The window, the screenshots and the sound live in a module of their own (SDL2, its image, font
// and sound libraries, fontconfig), loaded only when a run draws: a headless run starts without
// mapping any of them.
#include "app/AppOptions.h"

namespace fivelanes {

// The name of the module's entry point: int (const AppOptions&).
inline constexpr const char* kWindowEntry = "FiveLanesRunWindow";

// Loads the module from the executable's folder and runs the window or the screenshot in it.
// Without the module (a build without SDL, or a missing file) it says so and fails.
int RunWithWindow(const AppOptions& options);
// False in a build without the window module.
bool HasWindowModule();

}  // namespace fivelanes
