#pragma once
// One card of the shop panel: shows a kind's picture, damage and speed, pops up its description
// while the pointer is over it, and buys the kind when clicked. Cards register with the shop
// before their first frame.
#include "battle/BattleTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

class HorseFactory;

namespace Shop {

class ShopManager;

class ShopItem : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerClickHandler {
  public:
    EHorse type = EHorse::None;
    int price = 0;
    engine::Ref<ShopManager> manager;
    engine::Ref<HorseFactory> horseFactory;
    engine::Ref<engine::GameObject> texts;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::GameObject> descRoot;
    engine::Ref<engine::Text> desctext;
    engine::Ref<engine::Image> icon;

    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void Start() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    void Awake() override;

    // The card's description text: the kind's name in large orange, then the description, or
    // "无特殊技能" when the kind has none.
    static std::string DescriptionText(EHorse type, const std::string& description);

    // A press held for a long press shows the description (on a touch screen there is no
    // hovering) and buys nothing; a short tap buys.
    static bool IsLook(const engine::PointerEventData& e) {
        return e.pressDuration >= engine::kLongPressSeconds;
    }

  protected:
    // Writes the kind's numbers, description and picture into the card.
    void ShowKind();

  private:
    // Where the layout put the description; it is moved back inside the screen from here.
    engine::Vec2 descHome_{};
};

}  // namespace Shop
