#pragma once
// What a picture file may cost before it is decoded: a PNG's own pixel size (read from its
// header: a small file can unpack to gigabytes) and an SVG's rasterising work (its file size,
// element count, numbers, and an estimate of the pixels its shapes paint at the size drawn).
// A picture over a limit is refused with the reason, and drawn as a placeholder instead of
// blocking the game for seconds or minutes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

struct PictureLimits {
    std::uintmax_t maxFileBytes = 8u << 20;
    int maxSide = 4096;  // pixels, each side of a decoded picture
    // SVG only.
    std::size_t maxElements = 10000;
    std::size_t maxNumbers = 200000;  // coordinates and other numbers in the shapes
    // Pixels the shapes' boxes cover at the drawn size, added up: about 2 s of rasterising on
    // a desktop core (about 9 ns a pixel). The shipped pictures paint at most 13 million.
    double maxPaintedPixels = 200e6;
};

// What rasterising an SVG text at `width` x `height` (0 x 0: its own size) would take.
struct SvgCost {
    double width = 0, height = 0;  // the pixels it is drawn at
    std::size_t elements = 0;
    std::size_t numbers = 0;
    double paintedPixels = 0;
};
SvgCost EstimateSvgCost(std::string_view svg, int width, int height);

// Why the file must not be decoded at that size, or nullopt when it may. A file that cannot be
// read is left to the decoder to report.
std::optional<std::string> RefusePicture(const std::string& file, int width, int height,
                                         const PictureLimits& limits = {});

}  // namespace engine::sdl
