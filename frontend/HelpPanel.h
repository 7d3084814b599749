#pragma once
// The menu's help panel: a row of page buttons (HelpButton), the page's picture and heading,
// pages on the rules, the fight and the modes, and one page per price with every horse of the
// catalogue (picture, numbers, skill). Built inactive; `onClose` is the close button's action.
#include <functional>

#include "engine/GameObject.h"

engine::GameObject* BuildHelpPanel(engine::Transform* canvas, std::function<void()> onClose);
