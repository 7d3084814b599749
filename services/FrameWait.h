#pragma once
// A wait for the next frame that holds wherever it is awaited from: engine::NextFrame awaited
// during a frame's Update phase resumes in that same frame, after Update.
#include "engine/Routine.h"
#include "engine/Time.h"

namespace Services {

// Resumes in the first frame after the current one (after its Update).
inline engine::WaitUntil NextFrameAfterThis() {
    const long frame = engine::Time::frameCount();
    return engine::WaitUntil([frame] { return engine::Time::frameCount() > frame; });
}

}  // namespace Services
