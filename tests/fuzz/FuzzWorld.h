#pragma once
// A data file written into an assets overlay of its own, so that a fuzz target reads it the way
// the game does (through the manifest and the overlay), in a headless world on the shipped assets.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/headless/HeadlessBackend.h"

namespace fuzz {

// A folder of this process's own, removed at exit: in memory (/dev/shm) where the system has
// it, since the file is written again for every input, else under the temporary folder.
class Overlay {
  public:
    Overlay() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        dir_ = base / ("fivelanes-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "data");
    }
    ~Overlay() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // Writes (replaces) a file of the overlay, `relative` to it.
    void Write(const std::string& relative, std::string_view bytes) const {
        std::ofstream out(dir_ / relative, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::filesystem::path dir_;
};

inline const Overlay& SharedOverlay() {
    static const Overlay overlay;
    return overlay;
}

inline engine::WorldConfig OverlayWorld() {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    c.assetsOverlay = SharedOverlay().dir();
    return c;
}

}  // namespace fuzz
