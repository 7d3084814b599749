/*
 * Switches the help panel to one page: fills the shared picture and heading, then leaves that page
 * as the sole active child of its parent.
 */
#include "frontend/HelpButton.h"

#include "engine/Transform.h"

void HelpButton::SetTexture() {
    if (engine::Image* image = texturePanel.get()) image->texture = Sprite;
    if (engine::Text* text = textPanel.get()) text->SetText(pageText);
    engine::GameObject* own = page.get();
    if (!own) return;
    if (engine::Transform* parent = own->transform()->parent())
        for (engine::Transform* sibling : parent->children())
            sibling->gameObject()->SetActive(sibling->gameObject() == own);
    own->SetActive(true);
}
