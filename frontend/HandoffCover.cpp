/*
 * Raises a cover when the turn passes between two players sharing a device. OnNextRound spots the
 * change of team and calls Show. A tap only sets tapped_; Update lowers the cover once that is set
 * and FaceDownVisible finds nothing left to hide.
 */
#include "frontend/HandoffCover.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "services/ServiceLocator.h"

std::string HandoffCover::CoverText(Team next) {
    return std::string("请把手机交给") + (next == Team::B ? "B队" : "A队") + " · 轻触继续";
}

void HandoffCover::Start() {
    bus_ = Services::ServiceLocator::Get<Services::EventSystem>();
    core_ = Services::ServiceLocator::Get<GameCore>();
    roads_ = Services::ServiceLocator::Get<RoadManager>();
    if (Services::EventSystem* bus = bus_.get())
        bus->AddListener(Services::EEvent::OnNextRound,
                         engine::Callback<Team, int>(this, &HandoffCover::OnNextRound));
    if (engine::GameObject* c = cover.get()) c->SetActive(false);
}

// The bus may outlive this object, so the callback must not stay registered.
void HandoffCover::OnDestroy() {
    if (Services::EventSystem* bus = bus_.get())
        bus->RemoveListener(Services::EEvent::OnNextRound,
                            engine::Callback<Team, int>(this, &HandoffCover::OnNextRound));
}

bool HandoffCover::shown() const {
    const engine::GameObject* c = cover.get();
    return c && c->activeSelf();
}

void HandoffCover::OnNextRound(Team team, int /*round*/) {
    const GameCore* core = core_.get();
    const bool twoPlayers = core && !core->ifAI && !core->_ifRandom;
    // current_ follows the team in every mode, but a further event for the same team raises no
    // cover.
    const Team previous = current_;
    current_ = team;
    if (twoPlayers && team != previous) Show(team);
}

void HandoffCover::Show(Team next) {
    next_ = next;
    // A tap left from an earlier cover must not lower this one.
    tapped_ = false;
    if (engine::Text* t = label.get()) t->SetText(CoverText(next));
    if (engine::Image* b = back.get()) b->color = next == Team::B ? kTintB : kTintA;
    if (engine::GameObject* c = cover.get()) c->SetActive(true);
}

void HandoffCover::Tap() {
    if (shown()) tapped_ = true;
}

void HandoffCover::OnPointerClick(const engine::PointerEventData&) {
    Tap();
}

// A hiding horse counts until its icon has faded out completely: an alpha of 0.2 still holds the
// cover up. Without a road manager nothing counts as visible, so a tap is enough.
bool HandoffCover::FaceDownVisible() const {
    RoadManager* manager = roads_.get();
    if (!manager) return false;
    for (const engine::Ref<Road>& ref : manager->GetRoads()) {
        const Road* road = ref.get();
        if (!road) continue;
        for (Team team : {Team::A, Team::B})
            if (const Horse* h = road->GetHorse(team); h && h->ifHiding && h->IconAlpha() > 0)
                return true;
    }
    return false;
}

void HandoffCover::Update() {
    // A tap made too early is kept in tapped_ and takes effect in the first frame with no
    // face-down horse visible, so the player need not tap again.
    if (!shown() || !tapped_ || FaceDownVisible()) return;
    tapped_ = false;
    next_ = Team::None;
    if (engine::GameObject* c = cover.get()) c->SetActive(false);
}
