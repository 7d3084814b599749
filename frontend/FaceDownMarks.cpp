#include "frontend/FaceDownMarks.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "engine/GameObject.h"
#include "services/ServiceLocator.h"

void FaceDownMarks::Start() {
    roads_ = Services::ServiceLocator::Get<RoadManager>();
    LateUpdate();
}

void FaceDownMarks::LateUpdate() {
    RoadManager* manager = roads_.get();
    if (!manager) return;
    for (const engine::Ref<Road>& ref : manager->GetRoads()) {
        Road* road = ref.get();
        if (!road) continue;
        for (Team team : {Team::A, Team::B}) {
            engine::Transform* back = BackOf(*road, team);
            if (!back) continue;
            const Horse* h = road->GetHorse(team);
            bool faceDown = h && h->ifHiding;
            if (back->gameObject()->activeSelf() != faceDown)
                back->gameObject()->SetActive(faceDown);
        }
    }
}

engine::Transform* FaceDownMarks::BackOf(Road& road, Team team) {
    Backs* entry = nullptr;
    for (Backs& b : backs_)
        if (b.road.get() == &road) entry = &b;
    if (!entry) entry = &backs_.emplace_back(Backs{&road, {}});
    engine::Ref<engine::Transform>& slot = entry->back[team == Team::A ? 0 : 1];
    engine::Transform* back = slot.get();
    if (!back || back->gameObject()->destroyed()) {
        back = road.transform()->Find(std::string(team == Team::A ? "LeftStart/" : "RightStart/") +
                                      kCardBack);
        slot = back;
    }
    return back;
}
