#include "app/ShopLayout.h"

#include <string>

#include "app/GameScene.h"
#include "app/Layout.h"
#include "engine/ui/Button.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace layout;

void Card(EHorse kind, Vec2 position, Transform* panel) {
    GameObject* card = CardFrame("Card " + std::string(ToText(kind)), panel, {0.5f, 0}, position);
    card->AddComponent<Shop::ShopItem>()->type = kind;
    // The shop card shows its price once it has read its kind.
    CardFace(card, "");
}

}  // namespace

Transform* BuildShopCanvas() {
    Transform* canvas = ShopCanvas("ShopCanvas");

    // The round, between the two scores.
    RoundLabel("ShopRound", canvas);

    GameObject* shopObj = GameObject::Create("Shop", canvas);
    shopObj->AddComponent<engine::RectTransform>()->Stretch();
    auto* shop = shopObj->AddComponent<Shop::ShopManager>();
    engine::Ref<Shop::ShopManager> shopRef(shop);

    // The open button below the lanes, with team A's coins on its left and team B's on its right.
    GameObject* open = Rect("ShopButton", shopObj->transform(), {0.5f, 0}, {0, 100}, {170, 170});
    Picture(open, "shop");
    auto* openButton = open->AddComponent<engine::Button>();
    openButton->onClick.AddListener(engine::Callback<>(shop, &Shop::ShopManager::ShowShop));
    CoinLabel("PlayerACoins", -230, kTeamAColour, open->transform());
    CoinLabel("PlayerBCoins", 230, kTeamBColour, open->transform());

    GameObject::Create("HorsePutter", shopObj->transform())->AddComponent<Shop::HorsePutter>();

    // The card panel rests below the screen (at minus its height) until the shop is opened.
    GameObject* panel = Rect("Panel", shopObj->transform(), {0.5f, 0}, {0, -kPanelHeight},
                             {kPanelWidth, kPanelHeight}, {0.5f, 0});
    Picture(panel, "Panel");
    shop->PanelRect = panel->GetComponent<engine::RectTransform>();

    shop->hideShopButtons = {CloseButton(panel->transform(), [shopRef] {
        if (auto* s = shopRef.get()) s->HideShop();
    })};

    const float step = kCardWidth + 12;
    const float rowY[2] = {16 + kCardHeight + 16 + kCardHeight / 2, 16 + kCardHeight / 2};
    for (std::size_t i = 0; i < kShopKinds.size(); ++i) {
        int row = static_cast<int>(i) / kCardsPerRow;
        int col = static_cast<int>(i) % kCardsPerRow;
        float x = (static_cast<float>(col) - (kCardsPerRow - 1) / 2.0f) * step;
        Card(kShopKinds[i], {x, rowY[row]}, panel->transform());
    }

    shop->buy = Sound("BuySound", "buy", shopObj->transform());
    shop->enter = Sound("EnterSound", "enter", shopObj->transform());
    return canvas;
}

}  // namespace fivelanes
