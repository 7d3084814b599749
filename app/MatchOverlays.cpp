/*
 * Adds the interface that lies over a match: turn banner, shop hints, card backs, lane summary,
 * hand-off cover and pause menu. BuildMatchOverlays looks up the roads, the shop panel, the core
 * and the control canvas by name, so it must run after the layout has made them; what it does not
 * find is skipped or handed on as null. The banner and the shop hints then read the match through
 * callbacks that fill plain MatchView and ShopState values. Those reads go through a MatchServices
 * cache, so the services are looked up again only when they may have changed.
 */
#include "app/MatchOverlays.h"

#include <memory>
#include <string>

#include "app/ShopFront.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "frontend/FaceDownMarks.h"
#include "frontend/GameManager.h"
#include "frontend/HandoffCover.h"
#include "frontend/LaneReport.h"
#include "frontend/LaneSummaryPanel.h"
#include "frontend/PauseMenu.h"
#include "frontend/ShopHints.h"
#include "frontend/SoundControl.h"
#include "frontend/TurnBanner.h"
#include "frontend/Widgets.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0, 1};
// Sorting orders of the overlay canvases: above the board's controls (5), the cover below the
// pause overlay so that a paused hand-off still shows the pause menu.
constexpr int kBannerOrder = 4;
constexpr int kSummaryOrder = 6;
constexpr int kCoverOrder = 8;
constexpr int kPauseOrder = 10;
constexpr int kCardBackOrder = 30;

// The core and the shop the overlays read every frame, asked for again only once the world's
// registry changed or the random mode's shop, preferred while it lives, has gone. Each reader
// keeps its own (the banner's, the card hints'), so that a frame's read looks nothing up.
struct MatchServices {
    std::uint64_t version = 0;
    // Tells a cache that was never filled from one filled at version 0.
    bool known = false;
    // Whether the shop was the random mode's at the last lookup; Known compares it with the shop's
    // present answer to notice that this shop has gone.
    bool repo = false;
    engine::Ref<GameCore> core;
    ShopFront shop;
};

MatchServices& Known(MatchServices& k) {
    // Taken before the lookups and stored after them: if a lookup itself changed the registry, the
    // stored number is already old and the next call looks again.
    const std::uint64_t version = Services::ServiceLocator::Version();
    if (!k.known || k.version != version || (k.repo && !k.shop.isRepo())) {
        k.core = Services::ServiceLocator::TryGet<GameCore>();
        k.shop = ShopFront::Active();
        k.repo = k.shop.isRepo();
        k.version = version;
        k.known = true;
    }
    return k;
}

// Builds the view afresh on each call. Without a core or a shop the fields that depend on it keep
// MatchView's defaults, so callers get a usable value at any time.
MatchView ReadMatchView(MatchServices& services) {
    MatchView v;
    const MatchServices& known = Known(services);
    GameCore* core = known.core.get();
    if (core) {
        // Both flags must be off: a match against the computer and a random-mode match each have
        // one person playing.
        v.twoPlayers = !core->ifAI && !core->_ifRandom;
        v.state = core->currentState;
        engine::Button* start = core->startButton.get();
        // The button exists from the scene build on, so its presence says nothing; it counts only
        // while it and its parents are active.
        v.fightReady = start && start->gameObject()->activeInHierarchy();
        // Set only in the random mode, so a standard match leaves the field at its default.
        if (core->_ifRandom) v.randomLevel = core->aiMode;
    }
    if (const ShopFront& shop = known.shop) {
        v.turn = shop.curTeam();
        Shop::HorsePutter* putter = shop.putter();
        v.holding = putter && putter->HeldHorse();
    }
    return v;
}

void BuildBanner() {
    GameObject* canvas = widgets::OverlayCanvas("BannerCanvas", kBannerOrder);
    // The component sits on the canvas, not on the plate, so switching the plate off leaves the
    // component's own object active.
    auto* banner = canvas->AddComponent<TurnBanner>();
    GameObject* plate =
        widgets::Rect("TurnBanner", canvas->transform(), kTopLeft, {16, -16}, {540, 132}, {0, 1});
    banner->plate = widgets::Picture(plate, "", widgets::kPlate);
    // The banner only informs, so touches pass through its plate to what lies below.
    banner->plate->SetRaycastTarget(false);
    banner->who = widgets::Label(
        widgets::Rect("Who", plate->transform(), {0, 1}, {22, -8}, {500, 60}, {0, 1}), "", 44,
        widgets::kPaper, engine::TextAnchor::MiddleLeft);
    banner->step = widgets::Label(
        widgets::Rect("Step", plate->transform(), {0, 0}, {22, 10}, {500, 56}, {0, 0}), "", 34,
        widgets::kPaper, engine::TextAnchor::MiddleLeft);
    GameObject* level =
        widgets::Rect("Level", canvas->transform(), {0, 0}, {16, 40}, {420, 80}, {0, 0});
    widgets::Picture(level, "", widgets::kPlate)->SetRaycastTarget(false);
    banner->level =
        widgets::Label(widgets::Fill("Text", level->transform()), "", 36, widgets::kGold);
    level->SetActive(false);
    // The callback owns its cache through a shared pointer, so copies of the callback share one
    // cache and it lives as long as they do.
    banner->view = [services = std::make_shared<MatchServices>()] {
        return ReadMatchView(*services);
    };
}

void BuildCover() {
    GameObject* canvas = widgets::OverlayCanvas("HandoffCanvas", kCoverOrder);
    auto* handoff = canvas->AddComponent<HandoffCover>();
    // Fills the whole canvas and, unlike the banner's plate, keeps taking touches, so the board
    // and shop below cannot be used while it is up.
    GameObject* cover = widgets::Fill("Cover", canvas->transform());
    handoff->back = widgets::Picture(cover, "", HandoffCover::kTintA);
    handoff->label =
        widgets::Label(widgets::Rect("Text", cover->transform(), kCentre, {0, 0}, {1600, 200}), "",
                       64, widgets::kPaper);
    handoff->cover = cover;
    cover->SetActive(false);
}

// A card back on every lane end, shown while that end's horse lies face down.
void BuildCardBacks() {
    // Lanes count from 1 here because BuildBoard names its roads "Road 1" to "Road 5"; renaming
    // roads or markers there would leave them without card backs.
    for (int lane = 1; lane <= 5; ++lane) {
        GameObject* road = GameObject::Find("Road " + std::to_string(lane));
        if (!road) continue;
        for (const char* end : {"LeftStart", "RightStart"}) {
            Transform* marker = road->transform()->Find(end);
            if (!marker) continue;
            GameObject* back = GameObject::Create(FaceDownMarks::kCardBack, marker);
            auto tex = engine::Resources::LoadTexture("CardBack");
            // The 128-pixel fallback keeps a missing picture from being dereferenced. At 100
            // pixels a unit it gives a card 1.28 units wide, just inside the marker's 1.3-unit
            // collider.
            float w = tex && tex->width > 0 ? static_cast<float>(tex->width) : 128;
            float h = tex && tex->height > 0 ? static_cast<float>(tex->height) : 128;
            auto* sr = back->AddComponent<engine::SpriteRenderer>();
            sr->sprite = engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, 100);
            // Must stay above the marker's picture (order 1) and its halo (order 0), or the card
            // back would not cover them.
            sr->sortingOrder = kCardBackOrder;
            back->SetActive(false);
        }
    }
    GameObject::Create("FaceDownMarks")->AddComponent<FaceDownMarks>();
}

// The recorder may be null when the scene has no GameCore object; it is handed on as it is.
void BuildSummary(LaneRecorder* recorder) {
    GameObject* canvas = widgets::OverlayCanvas("SummaryCanvas", kSummaryOrder);
    auto* summary = canvas->AddComponent<LaneSummaryPanel>();
    summary->recorder = recorder;
    GameObject* panel =
        widgets::Rect("LaneSummary", canvas->transform(), kCentre, {0, -20}, {1240, 470});
    widgets::OpaquePanel(panel);
    widgets::Label(widgets::Rect("Title", panel->transform(), {0.5f, 1}, {0, -46}, {1000, 64}),
                   "各路结果", 44, widgets::kGold);
    // The text area is 1160 wide in a panel of 1240, which leaves a margin of 40 on each side.
    summary->text =
        widgets::Label(widgets::Rect("Lines", panel->transform(), kCentre, {0, -40}, {1160, 330}),
                       "", 32, widgets::kPaper, engine::TextAnchor::MiddleLeft);
    summary->panel = panel;
}

GameObject* PauseButton(Transform* row, const std::string& name, const std::string& caption,
                        std::function<void()> onClick) {
    // Taking 80 off the row's width leaves 40 free at each side of the centred button.
    return widgets::MakeButton(name, row, kCentre, {0, 0}, {kPauseRowWidth - 80, 124}, "Button",
                               caption, 46, std::move(onClick))
        ->gameObject();
}

void BuildPauseOverlay(GameManager* manager) {
    GameObject* canvas = widgets::OverlayCanvas("PauseCanvas", kPauseOrder);
    auto* pause = canvas->AddComponent<PauseMenu>();
    pause->manager = manager;
    engine::Ref<PauseMenu> ref(pause);
    // Wraps a PauseMenu method as a click handler. It holds a Ref and not a bare pointer, so a
    // click after the menu is gone does nothing.
    auto call = [ref](void (PauseMenu::*action)()) {
        return [ref, action] {
            if (PauseMenu* p = ref.get()) (p->*action)();
        };
    };
    // One builder function per row, top to bottom. The panel's height and the row positions follow
    // from the size of this list, so a new row needs only a new entry.
    const std::vector<PauseRow> rows = {
        [&](Transform* row) { PauseButton(row, "ResumeButton", "继续", call(&PauseMenu::Resume)); },
        [&](Transform* row) {
            PauseButton(row, "RestartButton", "重新开始", call(&PauseMenu::Restart));
        },
        [&](Transform* row) { PauseButton(row, "MenuButton", "返回菜单", call(&PauseMenu::Quit)); },
        [](Transform* row) {
            widgets::SoundControl(row, kCentre, {0, 0});
        },
    };

    // The dimmed screen takes every touch, so nothing under it reacts while paused.
    GameObject* overlay = widgets::Fill("PauseOverlay", canvas->transform());
    widgets::Picture(overlay, "", {0.02f, 0.02f, 0.05f, 0.72f});
    const float titleHeight = 130;
    // Title, rows and a bottom margin: with four rows this is 130 + 4 * kPauseRowHeight + 40. The
    // list starts 130 below the top edge, so the last 40 stay free under the final row.
    const float height = titleHeight + kPauseRowHeight * static_cast<float>(rows.size()) + 40;
    GameObject* panel = widgets::Rect("Panel", overlay->transform(), kCentre, {0, 0},
                                      {kPauseRowWidth + 60, height});
    widgets::OpaquePanel(panel);
    widgets::Label(widgets::Rect("Title", panel->transform(), {0.5f, 1}, {0, -70}, {500, 90}),
                   "已暂停", 64, widgets::kGold);
    GameObject* list = widgets::Rect("Rows", panel->transform(), {0.5f, 1}, {0, -titleHeight},
                                     {kPauseRowWidth, kPauseRowHeight * rows.size()}, {0.5f, 1});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows hang from the top edge of the list, each one row height below the one before: row 0
        // at offset 0, row 3 at three row heights down.
        GameObject* row = widgets::Rect("Row " + std::to_string(i + 1), list->transform(),
                                        {0.5f, 1}, {0, -kPauseRowHeight * static_cast<float>(i)},
                                        {kPauseRowWidth, kPauseRowHeight}, {0.5f, 1});
        rows[i](row->transform());
    }
    // PauseMenu gets the overlay, while the component itself stays on the canvas, whose object
    // remains active when the overlay is switched off.
    pause->overlay = overlay;
    overlay->SetActive(false);
}

ShopState ReadShopState(MatchServices& services) {
    ShopState s;
    const MatchServices& known = Known(services);
    const ShopFront& shop = known.shop;
    // With no shop in the scene the default state goes back, and nothing below has to check for
    // one.
    if (!shop) return s;
    Shop::HorsePutter* putter = shop.putter();
    s.holding = putter && putter->HeldHorse();
    // A panel in motion is visible but not usable. With show and anim both true, shown is true and
    // open false; open turns true once anim ends while show still holds.
    const bool show = shop.ifShow(), anim = shop.ifAnim();
    s.open = show && !anim;
    s.shown = show || anim;
    s.team = shop.curTeam();
    // A side without a record keeps the default number of coins.
    if (PlayerInfo* p = shop.record(s.team)) s.coins = p->Coins();
    // Two players unless the core says otherwise (as the match view reads it), without the rest
    // of the view.
    const GameCore* core = known.core.get();
    s.twoPlayers = core ? !core->ifAI && !core->_ifRandom : true;
    return s;
}

// On the card panel of whichever shop the scene has: the coins of the side to buy, the
// unaffordable cards dimmed, and the message when one of them is tapped.
void BuildShopHints() {
    // The search does not stop at the first hit: if several of these panels existed, the last one
    // found would be used, RepoCanvas after ShopCanvas.
    Transform* panel = nullptr;
    for (const char* path : {"ShopCanvas", "RepoCanvas"})
        if (GameObject* canvas = GameObject::Find(path))
            for (const char* child : {"Shop/Panel", "Repo/Panel"})
                if (Transform* t = canvas->transform()->Find(child)) panel = t;
    if (!panel) return;
    auto* hints = panel->gameObject()->AddComponent<ShopHints>();
    // The state and the cards callbacks share this one cache, so both speak of the same shop.
    auto services = std::make_shared<MatchServices>();
    hints->state = [services] { return ReadShopState(*services); };
    // The shop as the state reads it (asked again only once the registry changed).
    hints->cards = [services] { return Known(*services).shop.cards(); };

    // Anchored to the panel's top left corner with its own bottom left corner there, so the plate
    // stands on the panel's upper edge, 24 in from the left. The message stands on the same edge,
    // centred.
    GameObject* coins = widgets::Rect("Coins", panel, {0, 1}, {24, 0}, {400, 92}, {0, 0});
    widgets::Picture(coins, "", widgets::kPlate)->SetRaycastTarget(false);
    hints->coins =
        widgets::Label(widgets::Fill("Text", coins->transform()), "", 44, widgets::kGold);

    GameObject* message = widgets::Rect("Message", panel, {0.5f, 1}, {0, 0}, {560, 92}, {0.5f, 0});
    widgets::Picture(message, "", widgets::kTeamBPlate)->SetRaycastTarget(false);
    hints->messageText =
        widgets::Label(widgets::Fill("Text", message->transform()), "", 44, widgets::kPaper);
    hints->message = message;
    message->SetActive(false);
    // Under the cards, whose descriptions pop up over them.
    message->transform()->SetAsFirstSibling();
    // Moved after the message, so the coins end up as the first child and the message as the
    // second.
    coins->transform()->SetAsFirstSibling();

    // Only cards that already hang under the panel get a tap hint, so the shop canvas has to be
    // filled before this runs.
    std::vector<Shop::ShopItem*> cards;
    panel->gameObject()->GetComponentsInChildren(cards, true);
    for (Shop::ShopItem* card : cards)
        card->gameObject()->AddComponent<CardTapHint>()->hints = hints;
}

}  // namespace

// For callers that hold no cache of their own: it uses one kept in the current world's state,
// separate from those of the banner and the card hints.
MatchView ReadMatchView() {
    return ReadMatchView(engine::World::current().State<MatchServices>());
}

void BuildMatchOverlays() {
    BuildBanner();
    BuildShopHints();
    BuildCardBacks();
    LaneRecorder* recorder = nullptr;
    // The recorder lives on the match core's object, which the end scene still reads.
    if (GameObject* coreObj = GameObject::Find("GameCore"))
        recorder = coreObj->AddComponent<LaneRecorder>();
    // Passes null when there is no GameCore object, and the panel is built all the same.
    BuildSummary(recorder);
    BuildCover();
    GameManager* manager = nullptr;
    // BuildMatchControls creates this canvas and its GameManager before it calls here; in the
    // reverse order the pause menu would get a null manager.
    if (GameObject* controls = GameObject::Find("ControlCanvas"))
        manager = controls->GetComponent<GameManager>();
    BuildPauseOverlay(manager);
}

}  // namespace fivelanes
