/*
 * Translates one SDL event at a time into zero or more engine events appended to the caller's
 * list. Mouse and touch both become a single pointer, and each press or release is preceded by a
 * move to the same spot. The only state kept between calls is the finger being followed and when
 * it went down.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/Camera.h"
#include "engine/ui/PointerEvents.h"

namespace engine::sdl {
namespace {

// Flips y: on the 1080 high screen, a mouse at (100, 200) becomes (100, 880).
Vec2 FromMouse(int x, int y) {
    return {static_cast<float>(x), kScreenHeight - static_cast<float>(y)};
}
// Scales fractions to logical pixels and flips y: (0.5, 0.25) becomes (960, 810).
Vec2 FromFinger(float x, float y) {
    return {x * kScreenWidth, kScreenHeight - y * kScreenHeight};
}

}  // namespace

void InputTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back({T::PointerMove, FromMouse(e.motion.x, e.motion.y), {}});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Vec2 p = FromMouse(e.button.x, e.button.y);
            out.push_back({T::PointerMove, p, {}});
            out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, p, {}});
            return;
        }
        case SDL_FINGERDOWN:
            if (finger_) return;
            finger_ = e.tfinger.fingerId;
            fingerDownAt_ = e.tfinger.timestamp;
            out.push_back({T::PointerMove, FromFinger(e.tfinger.x, e.tfinger.y), {}});
            out.push_back({T::PointerDown, FromFinger(e.tfinger.x, e.tfinger.y), {}});
            return;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so motion is dropped both for other fingers and when
            // none is followed.
            if (finger_ != e.tfinger.fingerId) return;
            out.push_back({T::PointerMove, FromFinger(e.tfinger.x, e.tfinger.y), {}});
            return;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) return;
            finger_.reset();
            out.push_back({T::PointerMove, FromFinger(e.tfinger.x, e.tfinger.y), {}});
            out.push_back({T::PointerUp, FromFinger(e.tfinger.x, e.tfinger.y), {}});
            // Both timestamps are unsigned milliseconds, so the difference holds even if the
            // counter wraps. After a longer press the pointer stays where the finger lifted.
            if (static_cast<float>(e.tfinger.timestamp - fingerDownAt_) < kLongPressSeconds * 1000)
                out.push_back({T::PointerMove, kPointerAway, {}});
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.type == SDL_KEYDOWN && e.key.repeat) return;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL gives an empty name for keys it cannot name; those are dropped.
            if (!name || !*name) return;
            out.push_back({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, {}, name});
            return;
        }
        default:
            return;
    }
}

}  // namespace engine::sdl
