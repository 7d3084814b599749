#pragma once
// The dispatch slots of the global game cycle: three repeating, three one-shot.
#include <cstdint>
#include <string_view>

#include "engine/Log.h"

enum class EInvokeMode : std::int32_t {
    FixedUpdate = 0,      // every physics step
    NextFixedUpdate = 1,  // once, at the next physics step
    Update = 2,           // every frame update
    NextUpdate = 3,       // once, at the next frame update
    LateUpdate = 4,       // every late frame update
    NextLateUpdate = 5,   // once, at the next late frame update
};

template <>
struct engine::EnumNames<EInvokeMode> {
    static constexpr std::string_view Name(EInvokeMode m) {
        switch (m) {
            case EInvokeMode::FixedUpdate:
                return "FixedUpdate";
            case EInvokeMode::NextFixedUpdate:
                return "NextFixedUpdate";
            case EInvokeMode::Update:
                return "Update";
            case EInvokeMode::NextUpdate:
                return "NextUpdate";
            case EInvokeMode::LateUpdate:
                return "LateUpdate";
            case EInvokeMode::NextLateUpdate:
                return "NextLateUpdate";
        }
        return "EInvokeMode?";
    }
};
