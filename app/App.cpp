#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/BuildList.h"

namespace fivelanes {

int RunApp(int argc, char** argv) {
    CLI::App cli{"Five Lanes: a two-sided lane-battle strategy game"};
    bool version = false;
    cli.add_flag("--version", version, "print the version and the scene build list");
    CLI11_PARSE(cli, argc, argv);
    std::printf("Five Lanes 0.1.0\n");
    auto list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        std::printf("scene %zu: %s (%s)\n", i, list[i].name.c_str(), list[i].path.c_str());
    return 0;
}

}  // namespace fivelanes
