#pragma once
// The command line of the game: the window, the headless runner, the screenshot mode.
namespace fivelanes {
int RunApp(int argc, char** argv);
}
