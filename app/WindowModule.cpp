/*
 * Starts the windowed game from a shared library that is loaded at run time. RunWithWindow finds
 * the library, looks up its entry point by name and hands the options over. A failure at either
 * step prints a message and returns kRunFailed, as does a build without the module.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/Runner.h"

namespace fivelanes {
#ifdef FIVELANES_WINDOW_MODULE
namespace {

using WindowEntry = int (*)(const AppOptions&);

// Next to the running executable; else where the build put it.
std::filesystem::path ModulePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / FIVELANES_WINDOW_MODULE;
        // A missing file beside the executable, like an unreadable link above, leads to the
        // build's own directory instead of an exception.
        if (std::filesystem::exists(beside, ec)) return beside;
    }
    return std::filesystem::path(FIVELANES_WINDOW_MODULE_DIR) / FIVELANES_WINDOW_MODULE;
}

}  // namespace
#endif

bool HasWindowModule() {
#ifdef FIVELANES_WINDOW_MODULE
    // Settled at compile time: true does not promise that the module file can be found or loaded.
    return true;
#else
    return false;
#endif
}

int RunWithWindow(const AppOptions& options) {
#ifdef FIVELANES_WINDOW_MODULE
    const auto path = ModulePath();
    // RTLD_NOW resolves the module's functions here, so a missing one fails at this call and not
    // in the middle of a run.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "fivelanes: cannot load the window module: %s\n", dlerror());
        return kRunFailed;
    }
    auto entry = reinterpret_cast<WindowEntry>(dlsym(module, kWindowEntry));
    if (!entry) {
        std::fprintf(stderr, "fivelanes: %s has no %s\n", path.c_str(), kWindowEntry);
        return kRunFailed;
    }
    // The module stays loaded until the process ends: its statics may run at exit.
    return entry(options);
#else
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "This build has no window, so it cannot draw a screenshot.\n");
    } else {
        std::fprintf(stderr,
                     "This build has no window; play a scripted match with --headless --script "
                     "FILE.\n");
    }
    return kRunFailed;
#endif
}

}  // namespace fivelanes
