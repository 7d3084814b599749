#include "frontend/ShopHints.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "frontend/MatchView.h"

namespace {
engine::Image* Face(const Shop::ShopItem& card) {
    return card.gameObject()->GetComponent<engine::Image>();
}
bool SameColour(engine::Rgba a, engine::Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

bool ShopHints::Dimmed(const Shop::ShopItem& card) {
    const engine::Image* face = Face(card);
    return face && SameColour(face->color, kDimmed);
}

void ShopHints::OnCardTapped(const Shop::ShopItem& card) {
    if (!state) return;
    ShopState s = state();
    if (!s.open || s.holding || s.coins >= card.price) return;
    if (engine::Text* t = messageText.get()) t->SetText(ShortText(card.price - s.coins));
    if (engine::GameObject* m = message.get()) m->SetActive(true);
    messageUntil_ = engine::Time::unscaledTime() + kMessageSeconds;
}

bool ShopHints::messageShown() const {
    const engine::GameObject* m = message.get();
    return m && m->activeSelf();
}

std::string ShopHints::messageShownText() const {
    const engine::Text* t = messageText.get();
    return messageShown() && t ? t->text() : std::string();
}

void ShopHints::LateUpdate() {
    if (!state) return;
    const ShopState s = state();
    if (engine::Text* t = coins.get()) {
        const bool made = coinsMade_ && s.coins == coinsFor_ && s.team == teamFor_ &&
                          s.twoPlayers == twoPlayersFor_;
        if (!made) {
            coinsText_ =
                matchtext::SideName(s.team, s.twoPlayers) + "的金币：" + std::to_string(s.coins);
            coinsFor_ = s.coins;
            teamFor_ = s.team;
            twoPlayersFor_ = s.twoPlayers;
            coinsMade_ = true;
        }
        // Only SetText changes a label's text, and each change takes a new version.
        if (!made || t != coinsLabel_ || t->version() != coinsVersion_) {
            if (t->text() != coinsText_) t->SetText(coinsText_);
            coinsLabel_ = t;
            coinsVersion_ = t->version();
        }
        // On its own plate above the panel, which rests below the screen while hidden.
        if (engine::Transform* plate = t->transform()->parent())
            if (plate->gameObject()->activeSelf() != s.shown)
                plate->gameObject()->SetActive(s.shown);
    }
    if (cards && !ColoursStand(s.coins)) {
        const engine::Scene* scene = gameObject()->scene();
        bool sameScene = true;
        coloured_.clear();
        std::size_t i = 0;
        for (Shop::ShopItem* card : cards()) {
            const engine::Rgba colour = card->price > s.coins ? kDimmed : engine::Rgba{1, 1, 1, 1};
            if (engine::Image* face = FaceOf(*card, i++)) face->color = colour;
            if (engine::Image* icon = card->icon.get()) icon->color = colour;
            coloured_.push_back({card, card->price});
            sameScene = sameScene && card->gameObject()->scene() == scene;
        }
        colouredFor_ = s.coins;
        // Only the panel's own scene's stamp is watched: cards elsewhere are asked every frame.
        colouredIn_ = sameScene ? scene : nullptr;
        colouredAt_ = scene ? scene->structureStamp() : 0;
    }
    if (messageShown() && (engine::Time::unscaledTime() >= messageUntil_ || !s.open))
        message->SetActive(false);
}

bool ShopHints::ColoursStand(int coins) const {
    // Nothing else colours the cards. While the scene keeps its structure stamp no card or face
    // has been made, destroyed, reparented or (de)activated, so the cards coloured last are still
    // the cards, alive (the panel sliding only moves them).
    const engine::Scene* scene = gameObject()->scene();
    if (!scene || scene != colouredIn_ || scene->structureStamp() != colouredAt_) return false;
    if (coins != colouredFor_) return false;
    for (const Coloured& c : coloured_)
        if (c.card->price != c.price) return false;
    return true;
}

engine::Image* ShopHints::FaceOf(Shop::ShopItem& card, std::size_t at) {
    // The cards come in the same order every frame: the entry is usually at the same place.
    CardFace* entry = at < faces_.size() && faces_[at].card.get() == &card ? &faces_[at] : nullptr;
    if (!entry)
        for (CardFace& f : faces_)
            if (f.card.get() == &card) entry = &f;
    if (!entry) {
        std::erase_if(faces_, [](const CardFace& f) { return !f.card; });
        entry = &faces_.emplace_back(CardFace{&card, nullptr});
    }
    engine::Image* face = entry->face.get();
    if (!face || face->destroyed()) {
        face = Face(card);
        entry->face = face;
    }
    return face;
}

void CardTapHint::OnPointerClick(const engine::PointerEventData& e) {
    if (Shop::ShopItem::IsLook(e)) return;
    auto* card = GetComponent<Shop::ShopItem>();
    if (ShopHints* h = hints.get(); h && card) h->OnCardTapped(*card);
}
