/*
 * Fills one shop card from the catalogue and turns pointer events into a description popup or a
 * purchase request. Awake finds the child objects; Start then fetches the price, registers the
 * card and calls ShowKind. Whether a click really buys is decided in ShopManager::ShopRequest,
 * which reads the type and price kept here.
 */
#include "shop/ShopItem.h"

#include <stdexcept>

#include "battle/HorseFactory.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/KeepOnScreen.h"
#include "engine/ui/RectTransform.h"
#include "services/ServiceLocator.h"
#include "shop/ShopManager.h"
#include "shop/ShopSteps.h"

namespace Shop {

void ShopItem::Awake() {
    engine::Transform* bottom = transform()->Find("BottomTexts");
    texts = bottom ? bottom->gameObject() : nullptr;
    damageText = ComponentAt<engine::Text>(bottom, "Damage/Text");
    speedText = ComponentAt<engine::Text>(bottom, "Speed/Text");
    icon = ComponentAt<engine::Image>(transform(), "Icon");
    engine::Transform* desc = transform()->Find("DescriptionRoot");
    descRoot = desc ? desc->gameObject() : nullptr;
    if (auto* rt = desc ? desc->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
        descHome_ = rt->anchoredPosition();
}

void ShopItem::OnPointerEnter(const engine::PointerEventData&) {
    engine::GameObject* d = descRoot.get();
    if (!d) return;
    d->SetActive(true);
    if (auto* rt = d->GetComponent<engine::RectTransform>()) {
        // Go back to the layout position first: KeepOnScreen may move the box, and without this
        // reset the shifts of earlier hovers would remain.
        rt->SetAnchoredPosition(descHome_);
        engine::KeepOnScreen(*rt);
    }
}

void ShopItem::OnPointerExit(const engine::PointerEventData&) {
    if (auto* d = descRoot.get()) d->SetActive(false);
}

void ShopItem::Start() {
    manager = Services::ServiceLocator::Get<ShopManager>();
    horseFactory = Services::ServiceLocator::Get<HorseFactory>();
    // Without a catalogue the card stays unregistered and unfilled; ShowKind relies on this
    // return, as it uses the factory directly.
    if (!horseFactory) return;
    try {
        price = horseFactory->GetHorsePrice(type);
    } catch (const std::out_of_range&) {
        // A catalogue without this kind cannot sell it: the card leaves the panel.
        engine::Log::Warning("商店卡牌{0}没有图鉴记录,已隐藏", type);
        gameObject()->SetActive(false);
        return;
    }
    if (auto* m = manager.get()) m->RegisterItem(this);
    ShowKind();
}

void ShopItem::OnPointerClick(const engine::PointerEventData& e) {
    if (IsLook(e)) return;
    if (auto* m = manager.get()) m->ShopRequest(this);
}

std::string ShopItem::DescriptionText(EHorse type, const std::string& description) {
    // The empty line at 30 percent size makes a narrow gap between the name and the description.
    return "<align=center><size=135%><color=orange>" + std::string(ToText(type)) +
           "</color></align>\n<size=30%>\n<size=100%>" +
           (description.empty() ? std::string("无特殊技能") : description);
}

void ShopItem::ShowKind() {
    HorseFactory* factory = horseFactory.get();
    if (auto* t = damageText.get()) t->SetText(std::to_string(factory->GetHorseDamage(type)));
    if (auto* t = speedText.get()) t->SetText(std::to_string(factory->GetHorseSpeed(type)));
    if (auto* t = ComponentAt<engine::Text>(transform(), "Price/Text"))
        t->SetText(std::to_string(price));
    if (auto* d = descRoot.get()) {
        d->SetActive(true);
        desctext = ComponentAt<engine::Text>(d->transform(), "DescBg/DescText");
        if (auto* t = desctext.get())
            t->SetText(DescriptionText(type, factory->GetHorseDesc(type)));
        // Hidden again once filled, so the description waits for the pointer to enter the card.
        d->SetActive(false);
    }
    // The picture is looked up by the kind's text name, so a new kind needs a texture of that
    // name.
    if (auto* i = icon.get())
        i->texture = engine::Resources::LoadTexture(std::string(ToText(type)));
}

}  // namespace Shop
