#pragma once
// Pointer and keys as the frame sees them. A touch is the pointer. Positions are in logical
// screen pixels (1920x1080), origin at the bottom left. "Down"/"Up" hold for the one frame in
// which the press or release arrived.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Where the pointer goes the frame after a finger lifts from a short tap: off every screen, so
// that nothing stays hovered where the finger was (a finger that is gone points at nothing).
// After a long press the pointer stays, so that what the press opened stays open to read.
inline constexpr Vec2 kPointerAway{-10000, -10000};

struct InputEvent {
    enum class Type { PointerMove, PointerDown, PointerUp, KeyDown, KeyUp };
    Type type;
    Vec2 position{};
    std::string key;
};

struct InputState {
    Vec2 pointer{};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    bool anyKeyDown = false;
    std::vector<std::string> keysDown;
    std::vector<std::string> keysHeld;
    void BeginFrame(const std::vector<InputEvent>& events);
};

class Input {
  public:
    static Vec2 mousePosition();
    // Button 0 is the primary button (or a touch).
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetMouseButton(int button = 0);
    // Any key or pointer button went down this frame.
    static bool anyKeyDown();
    static bool GetKeyDown(const std::string& key);
    static bool GetKey(const std::string& key);
};

}  // namespace engine
