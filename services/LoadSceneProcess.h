#pragma once
// One requested scene load, passed through the load routine's steps.
#include <cstdint>

#include "engine/SceneManager.h"

namespace Services {

struct LoadSceneProcess {
    std::int32_t index = 0;
    engine::LoadSceneMode mode = engine::LoadSceneMode::Single;
    bool async = false;
    // Hold an asynchronous load back (not activate the scene) until it is allowed.
    bool needConfirm = false;
};

}  // namespace Services
