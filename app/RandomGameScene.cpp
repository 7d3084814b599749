#include "app/RandomGameScene.h"

#include <algorithm>
#include <string>

#include "app/GameScene.h"
#include "app/Layout.h"
#include "app/MatchControls.h"
#include "app/ShopParts.h"
#include "battle/GameCore.h"
#include "battle/HorseAttriSO.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoItem.h"
#include "shop/Repo/RepoManager.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace layout;

// A repository card: the children a shop card finds on creation; the kind comes with stocking.
Shop::Repo::RepoItem* Card(const std::string& name, int price, Vec2 position, Transform* group) {
    GameObject* card = CardFrame(name, group, {0.5f, 0.5f}, position);
    auto* item = card->AddComponent<Shop::Repo::RepoItem>();
    CardFace(card, std::to_string(price));
    return item;
}

}  // namespace

std::array<int, 4> RepoCardCounts() {
    std::array<int, 4> counts{};
    try {
        HorseAttriSO so = HorseAttriSO::Load("HorseSO");
        std::array<int, 4> kinds{};
        for (const horseUnit& unit : so.horses)
            if (unit.price >= 1 && unit.price <= 4)
                ++kinds[static_cast<std::size_t>(unit.price - 1)];
        for (std::size_t i = 0; i < 4; ++i) counts[i] = std::min(kinds[i], kRepoCardsPerPrice);
    } catch (const std::exception&) {
        // The catalogue service reports the broken catalogue when it loads; no cards here.
    }
    return counts;
}

Transform* BuildRepoCanvas() {
    Transform* canvas = ShopCanvas("RepoCanvas");

    GameObject* repoObj = GameObject::Create("Repo", canvas);
    repoObj->AddComponent<engine::RectTransform>()->Stretch();
    auto* repo = repoObj->AddComponent<Shop::Repo::RepoManager>();
    engine::Ref<Shop::Repo::RepoManager> repoRef(repo);

    // The round, between the two scores; its holder is hidden when the shopping phase ends.
    repo->roundText = RoundLabel("RepoRound", canvas);

    // The open button below the lanes: the player's coins on its left, the computer's on its
    // right. The repository binds it to ShowShop when it is created.
    GameObject* open = Rect("RepoButton", repoObj->transform(), {0.5f, 0}, {0, 100}, {170, 170});
    Picture(open, "deck");
    repo->openButton = open->AddComponent<engine::Button>();
    repo->playerCoinText = CoinLabel("PlayerCoins", -230, kTeamAColour, open->transform());
    repo->aiCoinText = CoinLabel("AICoins", 230, kTeamBColour, open->transform());

    repo->_horsePutter =
        GameObject::Create("HorsePutter", repoObj->transform())->AddComponent<Shop::HorsePutter>();

    // The panel rests below the screen (at minus its height) until the repository is opened.
    GameObject* panel = Rect("Panel", repoObj->transform(), {0.5f, 0}, {0, -kRepoPanelHeight},
                             {kRepoPanelWidth, kRepoPanelHeight}, {0.5f, 0});
    Picture(panel, "Panel");
    repo->panelRect = panel->GetComponent<engine::RectTransform>();

    repo->hideShopButtons = {CloseButton(panel->transform(), [repoRef] {
        if (auto* r = repoRef.get()) r->HideShop();
    })};

    // Prices 1 and 2 in the upper row, 3 and 4 in the lower one; each group titled by its price.
    const std::array<int, 4> counts = RepoCardCounts();
    const float groupWidth = kRepoPanelWidth / 2;
    const float step = kCardWidth + 12;
    for (int p = 1; p <= 4; ++p) {
        int row = (p - 1) / 2;
        int col = (p - 1) % 2;
        Vec2 centre{(static_cast<float>(col) - 0.5f) * groupWidth,
                    row == 0 ? 16 + kCardHeight * 1.5f + 32 : 16 + kCardHeight / 2};
        GameObject* group = Rect("Price " + std::to_string(p), panel->transform(), {0.5f, 0},
                                 centre, {groupWidth, kCardHeight + 24});
        Label(Rect("Title", group->transform(), {0, 0.5f}, {50, 0}, {90, 90}),
              std::to_string(p) + "金", 40);
        auto& cards = repo->items[p];
        int n = counts[static_cast<std::size_t>(p - 1)];
        for (int i = 0; i < n; ++i) {
            float x = 50 + (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2.0f) * step;
            cards.push_back(Card("Card " + std::to_string(p) + "-" + std::to_string(i + 1), p,
                                 {x, 0}, group->transform()));
        }
    }

    repo->buy = Sound("BuySound", "buy", repoObj->transform());
    repo->enter = Sound("EnterSound", "enter", repoObj->transform());
    return canvas;
}

void BuildRandomGameScene(engine::Scene&) {
    BuildMatchServices();
    // Without a play-mode record the scene plays the random mode against the computer.
    if (GameObject* coreObj = GameObject::Find("GameCore"))
        if (auto* core = coreObj->GetComponent<GameCore>()) {
            core->ifAI = true;
            core->_ifRandom = true;
        }
    BuildBoard();
    BuildMatchCanvas();
    BuildRepoCanvas();
    BuildMatchControls();
}

}  // namespace fivelanes
