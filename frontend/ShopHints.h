#pragma once
// ShopHints: what the card panel adds for a player, around the shop's own rules: the coins of
// the side whose turn it is, shown on the panel (which covers the coin labels below it); the
// cards that side cannot afford, dimmed; and a tap on one of them answered with "金币不足：还差 N"
// for a moment, where the shop itself only writes a warning to the log.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "shop/ShopItem.h"

namespace engine {
class Scene;
}
struct ShopState {
    // The panel is shown and accepts a purchase (no bought horse is held).
    bool open = false;
    // The panel is on screen, resting or sliding.
    bool shown = false;
    bool holding = false;
    // The coins of the side whose turn it is, that side, and whether both sides are people (the
    // side is then named "A队" / "B队", else "你" / "电脑").
    int coins = 0;
    Team team = Team::None;
    bool twoPlayers = true;
    bool operator==(const ShopState&) const = default;
};

class ShopHints : public engine::Behaviour {
  public:
    // Real seconds that the message stays up.
    static constexpr double kMessageSeconds = 1.6;
    // A card the side cannot afford is drawn with this colour over its picture.
    static constexpr engine::Rgba kDimmed{0.42f, 0.42f, 0.46f, 1};

    std::function<ShopState()> state;
    // The cards on the panel; asked again only once the panel's scene has changed its structure
    // (cards come and go with objects made and destroyed), their prices read every frame.
    std::function<std::vector<Shop::ShopItem*>()> cards;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::GameObject> message;
    engine::Ref<engine::Text> messageText;

    static std::string ShortText(int missing) {
        return "金币不足：还差 " + std::to_string(missing);
    }
    // The card is drawn dimmed now.
    static bool Dimmed(const Shop::ShopItem& card);

    // A tap on a card (from the card's CardTapHint).
    void OnCardTapped(const Shop::ShopItem& card);
    bool messageShown() const;
    std::string messageShownText() const;

  protected:
    void LateUpdate() override;

  private:
    double messageUntil_ = 0;
    // The coins line as last made, what it was made from, and the label it was written into
    // with that label's text version after the write (the label still shows it while the
    // version stays).
    std::string coinsText_;
    int coinsFor_ = 0;
    Team teamFor_ = Team::None;
    bool twoPlayersFor_ = true;
    bool coinsMade_ = false;
    const engine::Text* coinsLabel_ = nullptr;
    unsigned coinsVersion_ = 0;
    // The cards as last coloured (with their prices), the coins they were coloured for and the
    // structure stamp of the panel's scene then: while all stay, the colours do too.
    struct Coloured {
        const Shop::ShopItem* card;
        int price;
    };
    std::vector<Coloured> coloured_;
    int colouredFor_ = 0;
    const engine::Scene* colouredIn_ = nullptr;
    std::uint64_t colouredAt_ = 0;
    bool ColoursStand(int coins) const;
    // Each card's face, looked up once and kept while it lives.
    struct CardFace {
        engine::Ref<Shop::ShopItem> card;
        engine::Ref<engine::Image> face;
    };
    std::vector<CardFace> faces_;
    // The card's face; `at` is where the card comes in the list of cards.
    engine::Image* FaceOf(Shop::ShopItem& card, std::size_t at);
};

// On every card: passes its taps (not its long presses) to the panel's hints.
class CardTapHint : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    engine::Ref<ShopHints> hints;
    void OnPointerClick(const engine::PointerEventData& e) override;
};
