#pragma once
// SDL events to engine input events. The renderer's logical size makes SDL report mouse
// positions in logical pixels and touch positions as fractions of the logical screen (both
// through the letterbox), top-left origin; the engine counts from the bottom left. A touch is the
// pointer (the first finger down; others are ignored until it lifts), and the mouse events SDL
// makes up for touches are dropped so that one tap is one click. A finger lifted from a short tap
// is followed by a move of the pointer to kPointerAway, which the backend hands over a frame
// later than the release.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/Input.h"

namespace engine::sdl {

class InputTranslator {
  public:
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  private:
    std::optional<SDL_FingerID> finger_;
    Uint32 fingerDownAt_ = 0;  // SDL's milliseconds
};

}  // namespace engine::sdl
