#pragma once
// HelpButton: a button of the help panel that shows its own page: its picture in the panel's
// image and, when the page has them, its text and its group of page objects.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

class HelpButton : public engine::Behaviour {
  public:
    // The page's picture.
    std::shared_ptr<const engine::Texture> Sprite;
    // The help panel's image widget.
    engine::Ref<engine::Image> texturePanel;
    // Optional: the panel's text label and this page's text.
    engine::Ref<engine::Text> textPanel;
    std::string pageText;
    // Optional: this page's own objects; shown, and their sibling pages hidden.
    engine::Ref<engine::GameObject> page;

    void SetTexture();
};
