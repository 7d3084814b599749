/*
 * Builds the interface pieces that both shop layouts use, as trees of game objects under a parent
 * the caller passes in. A card is made in two steps: CardFrame creates the rectangle, the caller
 * adds its own component, and CardFace then adds the children. Child names such as "Text" and
 * "DescriptionRoot" are part of the result, since other code can find the children by them. The
 * description and the close button start inactive, so something else has to show them.
 */
#include "app/ShopParts.h"

#include <utility>

#include "app/Layout.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Transform;
using namespace layout;

constexpr engine::Rgba kInk{0.16f, 0.1f, 0.05f, 1};
constexpr engine::Rgba kTooltipShade{0.17f, 0.15f, 0.22f, 1};

}  // namespace

Transform* ShopCanvas(const char* name) {
    GameObject* canvasObj = GameObject::Create(name);
    canvasObj->AddComponent<engine::RectTransform>()->SetSizeDelta(
        {engine::kScreenWidth, engine::kScreenHeight});
    canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 1;
    return canvasObj->transform();
}

engine::Text* RoundLabel(const char* name, Transform* canvas) {
    // Anchor and pivot are both the middle of the top edge, so the label hangs 16 pixels below the
    // top of the canvas.
    GameObject* round = Rect(name, canvas, {0.5f, 1}, {0, -16}, {260, 110}, {0.5f, 1});
    Picture(round, "", {0.1f, 0.1f, 0.12f, 0.75f});
    return Label(Rect("Text", round->transform(), {0.5f, 0.5f}, {0, 0}, {260, 110}), "1/5", 64);
}

engine::Text* CoinLabel(const char* name, float x, engine::Rgba colour, Transform* button) {
    GameObject* box = Rect(name, button, {0.5f, 0.5f}, {x, 0}, {230, 96});
    Picture(box, "", colour);
    Picture(Rect("Icon", box->transform(), {0, 0.5f}, {46, 0}, {64, 64}), "Coin");
    return Label(Rect("Text", box->transform(), {0, 0.5f}, {150, 0}, {130, 96}), "10", 60);
}

GameObject* CardFrame(std::string name, Transform* parent, engine::Vec2 anchor,
                      engine::Vec2 position) {
    GameObject* card = Rect(std::move(name), parent, anchor, position, {kCardWidth, kCardHeight});
    Picture(card, "Card");
    return card;
}

void CardFace(GameObject* card, std::string price) {
    // The pictures laid over the card are not raycast targets, so they do not take the pointer
    // from the card itself.
    Picture(Rect("Icon", card->transform(), {0.5f, 1}, {0, -14}, {120, 120}, {0.5f, 1}), "")
        ->SetRaycastTarget(false);
    GameObject* priceTag = Rect("Price", card->transform(), {1, 1}, {-4, -4}, {54, 54}, {1, 1});
    Picture(priceTag, "Coin")->SetRaycastTarget(false);
    Label(Rect("Text", priceTag->transform(), {0.5f, 0.5f}, {0, 0}, {54, 54}), price, 32, kInk);

    GameObject* bottom =
        Rect("BottomTexts", card->transform(), {0.5f, 0}, {0, 8}, {150, 56}, {0.5f, 0});
    // Damage and speed as on the board: white digits on their badges.
    auto number = [&](const char* name, float x) {
        GameObject* icon = Rect(name, bottom->transform(), {0.5f, 0.5f}, {x, 0}, {56, 56});
        Picture(icon, name)->SetRaycastTarget(false);
        Label(Rect("Text", icon->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}), "", 36);
    };
    number("Damage", -38);
    number("Speed", 38);

    // The description pops up above the card; it never takes the pointer, so the neighbouring
    // cards stay reachable while it shows.
    GameObject* desc =
        Rect("DescriptionRoot", card->transform(), {0.5f, 1}, {0, 8}, {440, 240}, {0.5f, 0});
    GameObject* bg = Rect("DescBg", desc->transform(), {0.5f, 0.5f}, {0, 0}, {440, 240});
    // Darkened as the board's tooltip, so that the descriptions' coloured words read on it.
    Picture(bg, "TooltipBox", kTooltipShade)->SetRaycastTarget(false);
    Label(Rect("DescText", bg->transform(), {0.5f, 0.5f}, {0, 0}, {400, 210}), "", 28,
          widgets::kPaper, engine::TextAnchor::UpperLeft);
    desc->SetActive(false);
}

engine::Button* CloseButton(Transform* panel, std::function<void()> hide) {
    // Tall enough for a finger on a phone (44 points at a 390-point screen height).
    GameObject* close = Rect("CloseButton", panel, {1, 1}, {-24, 0}, {240, 124}, {1, 0});
    Picture(close, "Button");
    auto* button = close->AddComponent<engine::Button>();
    button->onClick.AddPersistentListener(std::move(hide));
    Label(Rect("Text", close->transform(), {0.5f, 0.5f}, {0, 4}, {240, 124}), "收起", 48, kInk);
    close->SetActive(false);
    return button;
}

}  // namespace fivelanes
