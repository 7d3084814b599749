#include "app/ShopLayout.h"

#include <string>

#include "app/GameScene.h"
#include "app/Layout.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace layout;

constexpr engine::Rgba kInk{0.16f, 0.1f, 0.05f, 1};

// A coin label beside the open button: the coin picture and the count.
void CoinLabel(const char* name, float x, engine::Rgba colour, Transform* button) {
    GameObject* box = Rect(name, button, {0.5f, 0.5f}, {x, 0}, {230, 96});
    Picture(box, "", colour);
    Picture(Rect("Icon", box->transform(), {0, 0.5f}, {46, 0}, {64, 64}), "Coin");
    Label(Rect("Text", box->transform(), {0, 0.5f}, {150, 0}, {130, 96}), "10", 60);
}

void Card(EHorse kind, Vec2 position, Transform* panel) {
    GameObject* card = Rect("Card " + std::string(ToText(kind)), panel, {0.5f, 0}, position,
                            {kCardWidth, kCardHeight});
    Picture(card, "Card");
    card->AddComponent<Shop::ShopItem>()->type = kind;

    Picture(Rect("Icon", card->transform(), {0.5f, 1}, {0, -14}, {120, 120}, {0.5f, 1}), "")
        ->raycastTarget = false;
    GameObject* price = Rect("Price", card->transform(), {1, 1}, {-4, -4}, {54, 54}, {1, 1});
    Picture(price, "Coin")->raycastTarget = false;
    Label(Rect("Text", price->transform(), {0.5f, 0.5f}, {0, 0}, {54, 54}), "", 32, kInk);

    GameObject* bottom =
        Rect("BottomTexts", card->transform(), {0.5f, 0}, {0, 8}, {150, 56}, {0.5f, 0});
    auto number = [&](const char* name, float x) {
        GameObject* icon = Rect(name, bottom->transform(), {0.5f, 0.5f}, {x, 0}, {44, 44});
        Picture(icon, name)->raycastTarget = false;
        Label(Rect("Text", icon->transform(), {0.5f, 0.5f}, {36, 0}, {36, 52}), "", 34, kInk);
    };
    number("Damage", -50);
    number("Speed", 26);

    // The description pops up above the card; it never takes the pointer, so the neighbouring
    // cards stay reachable while it shows.
    GameObject* desc =
        Rect("DescriptionRoot", card->transform(), {0.5f, 1}, {0, 8}, {440, 240}, {0.5f, 0});
    GameObject* bg = Rect("DescBg", desc->transform(), {0.5f, 0.5f}, {0, 0}, {440, 240});
    Picture(bg, "TooltipBox")->raycastTarget = false;
    Label(Rect("DescText", bg->transform(), {0.5f, 0.5f}, {0, 0}, {400, 210}), "", 28, kInk,
          engine::TextAnchor::UpperLeft);
    desc->SetActive(false);
}

}  // namespace

Transform* BuildShopCanvas() {
    GameObject* canvasObj = GameObject::Create("ShopCanvas");
    canvasObj->AddComponent<engine::RectTransform>()->sizeDelta = {engine::kScreenWidth,
                                                                   engine::kScreenHeight};
    canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 1;
    Transform* canvas = canvasObj->transform();

    // The round, between the two scores.
    GameObject* round = Rect("ShopRound", canvas, {0.5f, 1}, {0, -16}, {260, 110}, {0.5f, 1});
    Picture(round, "", {0.1f, 0.1f, 0.12f, 0.75f});
    Label(Rect("Text", round->transform(), {0.5f, 0.5f}, {0, 0}, {260, 110}), "1/5", 64);

    GameObject* shopObj = GameObject::Create("Shop", canvas);
    shopObj->AddComponent<engine::RectTransform>()->Stretch();
    auto* shop = shopObj->AddComponent<Shop::ShopManager>();
    engine::Ref<Shop::ShopManager> shopRef(shop);

    // The open button below the lanes, with team A's coins on its left and team B's on its right.
    GameObject* open = Rect("ShopButton", shopObj->transform(), {0.5f, 0}, {0, 100}, {170, 170});
    Picture(open, "shop");
    auto* openButton = open->AddComponent<engine::Button>();
    openButton->onClick.AddListener(engine::Callback<>(shop, &Shop::ShopManager::ShowShop));
    CoinLabel("PlayerACoins", -230, {0.25f, 0.45f, 0.95f, 0.9f}, open->transform());
    CoinLabel("PlayerBCoins", 230, {0.92f, 0.3f, 0.26f, 0.9f}, open->transform());

    GameObject::Create("HorsePutter", shopObj->transform())->AddComponent<Shop::HorsePutter>();

    // The card panel rests below the screen (at minus its height) until the shop is opened.
    GameObject* panel = Rect("Panel", shopObj->transform(), {0.5f, 0}, {0, -kPanelHeight},
                             {kPanelWidth, kPanelHeight}, {0.5f, 0});
    Picture(panel, "Panel");
    shop->PanelRect = panel->GetComponent<engine::RectTransform>();

    GameObject* close =
        Rect("CloseButton", panel->transform(), {1, 1}, {-24, 0}, {240, 100}, {1, 0});
    Picture(close, "Button");
    auto* closeButton = close->AddComponent<engine::Button>();
    closeButton->onClick.AddPersistentListener([shopRef] {
        if (auto* s = shopRef.get()) s->HideShop();
    });
    Label(Rect("Text", close->transform(), {0.5f, 0.5f}, {0, 4}, {240, 100}), "收起", 48, kInk);
    close->SetActive(false);
    shop->hideShopButtons = {closeButton};

    const float step = kCardWidth + 12;
    const float rowY[2] = {16 + kCardHeight + 16 + kCardHeight / 2, 16 + kCardHeight / 2};
    for (std::size_t i = 0; i < kShopKinds.size(); ++i) {
        int row = static_cast<int>(i) / kCardsPerRow;
        int col = static_cast<int>(i) % kCardsPerRow;
        float x = (static_cast<float>(col) - (kCardsPerRow - 1) / 2.0f) * step;
        Card(kShopKinds[i], {x, rowY[row]}, panel->transform());
    }

    auto sound = [&](const char* name, const char* clip) {
        auto* source =
            GameObject::Create(name, shopObj->transform())->AddComponent<engine::AudioSource>();
        source->clip = engine::Resources::LoadSound(clip);
        return source;
    };
    shop->buy = sound("BuySound", "buy");
    shop->enter = sound("EnterSound", "enter");
    return canvas;
}

}  // namespace fivelanes
