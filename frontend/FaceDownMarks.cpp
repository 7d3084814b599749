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
            engine::Transform* back = road->transform()->Find(
                std::string(team == Team::A ? "LeftStart/" : "RightStart/") + kCardBack);
            if (!back) continue;
            const Horse* h = road->GetHorse(team);
            bool faceDown = h && h->ifHiding;
            if (back->gameObject()->activeSelf() != faceDown)
                back->gameObject()->SetActive(faceDown);
        }
    }
}
