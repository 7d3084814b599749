// The window's renderer: software GL is told apart from a GPU's by the renderer string, and the
// software renderer shows its frames without a GL texture of SDL's own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SdlBackend.h"

namespace {

TEST(RendererChoice, SoftwareRasterisersAreToldApartFromGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa DRI swrast", true},
        {"GDI Generic", true},
        // A GPU driver built with LLVM names it too; only llvmpipe is the software one.
        {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::sdl::IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, OffscreenWindowDrawsWithTheSoftwareRendererStraightToItsSurface) {
    engine::sdl::SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    engine::sdl::SdlBackend backend(options);
    EXPECT_EQ(backend.rendererName().rfind("software", 0), 0u) << backend.rendererName();
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, "0");
}

}  // namespace
