#include "app/RandomGameScene.h"

#include <algorithm>
#include <string>

#include "app/GameScene.h"
#include "app/Layout.h"
#include "app/MatchControls.h"
#include "battle/GameCore.h"
#include "battle/HorseAttriSO.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoItem.h"
#include "shop/Repo/RepoManager.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace layout;

constexpr engine::Rgba kInk{0.16f, 0.1f, 0.05f, 1};

void CoinLabel(const char* name, float x, engine::Rgba colour, Transform* button) {
    GameObject* box = Rect(name, button, {0.5f, 0.5f}, {x, 0}, {230, 96});
    Picture(box, "", colour);
    Picture(Rect("Icon", box->transform(), {0, 0.5f}, {46, 0}, {64, 64}), "Coin");
    Label(Rect("Text", box->transform(), {0, 0.5f}, {150, 0}, {130, 96}), "10", 60);
}

// A repository card: the children a shop card finds on creation; the kind comes with stocking.
Shop::Repo::RepoItem* Card(const std::string& name, int price, Vec2 position, Transform* group) {
    GameObject* card = Rect(name, group, {0.5f, 0.5f}, position, {kRepoCardWidth, kRepoCardHeight});
    Picture(card, "Card");
    auto* item = card->AddComponent<Shop::Repo::RepoItem>();

    Picture(Rect("Icon", card->transform(), {0.5f, 1}, {0, -14}, {120, 120}, {0.5f, 1}), "")
        ->raycastTarget = false;
    GameObject* priceTag = Rect("Price", card->transform(), {1, 1}, {-4, -4}, {54, 54}, {1, 1});
    Picture(priceTag, "Coin")->raycastTarget = false;
    Label(Rect("Text", priceTag->transform(), {0.5f, 0.5f}, {0, 0}, {54, 54}),
          std::to_string(price), 32, kInk);

    GameObject* bottom =
        Rect("BottomTexts", card->transform(), {0.5f, 0}, {0, 8}, {150, 56}, {0.5f, 0});
    auto number = [&](const char* label, float x) {
        GameObject* icon = Rect(label, bottom->transform(), {0.5f, 0.5f}, {x, 0}, {44, 44});
        Picture(icon, label)->raycastTarget = false;
        Label(Rect("Text", icon->transform(), {0.5f, 0.5f}, {36, 0}, {36, 52}), "", 34, kInk);
    };
    number("Damage", -50);
    number("Speed", 26);

    // The description pops up above the card and never takes the pointer.
    GameObject* desc =
        Rect("DescriptionRoot", card->transform(), {0.5f, 1}, {0, 8}, {440, 240}, {0.5f, 0});
    GameObject* bg = Rect("DescBg", desc->transform(), {0.5f, 0.5f}, {0, 0}, {440, 240});
    Picture(bg, "TooltipBox")->raycastTarget = false;
    Label(Rect("DescText", bg->transform(), {0.5f, 0.5f}, {0, 0}, {400, 210}), "", 28, kInk,
          engine::TextAnchor::UpperLeft);
    desc->SetActive(false);
    return item;
}

engine::AudioSource* Sound(const char* name, const char* clip, Transform* parent) {
    auto* source = GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    source->clip = engine::Resources::LoadSound(clip);
    return source;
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
    GameObject* canvasObj = GameObject::Create("RepoCanvas");
    canvasObj->AddComponent<engine::RectTransform>()->sizeDelta = {engine::kScreenWidth,
                                                                   engine::kScreenHeight};
    canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 1;
    Transform* canvas = canvasObj->transform();

    GameObject* repoObj = GameObject::Create("Repo", canvas);
    repoObj->AddComponent<engine::RectTransform>()->Stretch();
    auto* repo = repoObj->AddComponent<Shop::Repo::RepoManager>();
    engine::Ref<Shop::Repo::RepoManager> repoRef(repo);

    // The round, between the two scores; its holder is hidden when the shopping phase ends.
    GameObject* round = Rect("RepoRound", canvas, {0.5f, 1}, {0, -16}, {260, 110}, {0.5f, 1});
    Picture(round, "", {0.1f, 0.1f, 0.12f, 0.75f});
    repo->roundText =
        Label(Rect("Text", round->transform(), {0.5f, 0.5f}, {0, 0}, {260, 110}), "1/5", 64);

    // The open button below the lanes: the player's coins on its left, the computer's on its
    // right. The repository binds it to ShowShop when it is created.
    GameObject* open = Rect("RepoButton", repoObj->transform(), {0.5f, 0}, {0, 100}, {170, 170});
    Picture(open, "deck");
    repo->openButton = open->AddComponent<engine::Button>();
    CoinLabel("PlayerCoins", -230, {0.25f, 0.45f, 0.95f, 0.9f}, open->transform());
    CoinLabel("AICoins", 230, {0.92f, 0.3f, 0.26f, 0.9f}, open->transform());
    repo->playerCoinText =
        open->transform()->Find("PlayerCoins/Text")->gameObject()->GetComponent<engine::Text>();
    repo->aiCoinText =
        open->transform()->Find("AICoins/Text")->gameObject()->GetComponent<engine::Text>();

    repo->_horsePutter =
        GameObject::Create("HorsePutter", repoObj->transform())->AddComponent<Shop::HorsePutter>();

    // The panel rests below the screen (at minus its height) until the repository is opened.
    GameObject* panel = Rect("Panel", repoObj->transform(), {0.5f, 0}, {0, -kRepoPanelHeight},
                             {kRepoPanelWidth, kRepoPanelHeight}, {0.5f, 0});
    Picture(panel, "Panel");
    repo->panelRect = panel->GetComponent<engine::RectTransform>();

    GameObject* close =
        Rect("CloseButton", panel->transform(), {1, 1}, {-24, 0}, {240, 100}, {1, 0});
    Picture(close, "Button");
    auto* closeButton = close->AddComponent<engine::Button>();
    closeButton->onClick.AddPersistentListener([repoRef] {
        if (auto* r = repoRef.get()) r->HideShop();
    });
    Label(Rect("Text", close->transform(), {0.5f, 0.5f}, {0, 4}, {240, 100}), "收起", 48, kInk);
    close->SetActive(false);
    repo->hideShopButtons = {closeButton};

    // Prices 1 and 2 in the upper row, 3 and 4 in the lower one; each group titled by its price.
    const std::array<int, 4> counts = RepoCardCounts();
    const float groupWidth = kRepoPanelWidth / 2;
    const float step = kRepoCardWidth + 12;
    for (int p = 1; p <= 4; ++p) {
        int row = (p - 1) / 2;
        int col = (p - 1) % 2;
        Vec2 centre{(static_cast<float>(col) - 0.5f) * groupWidth,
                    row == 0 ? 16 + kRepoCardHeight * 1.5f + 32 : 16 + kRepoCardHeight / 2};
        GameObject* group = Rect("Price " + std::to_string(p), panel->transform(), {0.5f, 0},
                                 centre, {groupWidth, kRepoCardHeight + 24});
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
