/*
 * Starts the font and picture libraries, then the SDL subsystems asked for, and remembers which of
 * them started so the destructor stops only those.
 */
#include "engine/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace engine::sdl {

SdlLibraries::SdlLibraries(unsigned parts) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);  // SVG needs no start-up; PNG support is checked when a file loads
    if (parts & kVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::string error = SDL_GetError();
            // A constructor that throws gets no destructor call, so SDL_ttf is stopped here, after
            // the error text has been copied.
            TTF_Quit();
            throw std::runtime_error("SDL video: " + error);
        }
        video_ = true;
    }
    if (parts & kAudio) audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SdlLibraries::~SdlLibraries() {
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    TTF_Quit();
}

}  // namespace engine::sdl
