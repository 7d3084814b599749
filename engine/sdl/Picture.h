#pragma once
// A rendered frame in memory: 0xAARRGGBB pixels, rows from the top (as on screen).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::sdl {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int yFromTop) const {
        return pixels[static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Writes the picture as a PNG; false with `error` set when it cannot.
bool SavePng(const Picture& picture, const std::filesystem::path& file,
             std::string* error = nullptr);

}  // namespace engine::sdl
