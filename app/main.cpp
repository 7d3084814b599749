// Five Lanes: parses the command line and starts the game.
#include "app/App.h"

int main(int argc, char** argv) {
    return fivelanes::RunApp(argc, argv);
}
