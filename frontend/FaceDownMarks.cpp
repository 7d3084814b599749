/*
 * Keeps each card back's active state equal to its horse's ifHiding, with two shortcuts for frames
 * where little has changed. LateUpdate returns at once if everything recorded in seen_ still
 * matches. Otherwise it walks the lanes: BacksAt supplies the lane's cached entry, and BackOf
 * looks a back up again when the plain pointers can no longer be trusted.
 */
#include "frontend/FaceDownMarks.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadInfo.h"
#include "battle/Tracked.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/ServiceLocator.h"

void FaceDownMarks::Start() {
    roads_ = Services::ServiceLocator::Get<RoadManager>();
    // Sets the backs right away instead of leaving them until the first regular LateUpdate.
    LateUpdate();
}

void FaceDownMarks::LateUpdate() {
    RoadManager* manager = roads_.get();
    if (!manager) return;
    const auto& roads = manager->GetRoads();
    const engine::Scene* home = manager->gameObject()->scene();
    if (seen_.known && home && seen_.manager == manager && seen_.scene == home &&
        seen_.stamp == home->structureStamp() && seen_.changes == changestamps::Latest() &&
        seen_.roads == roads.data() && seen_.count == roads.size())
        return;
    // Becomes seen_.known. One lane or horse outside the home scene clears it, because the home
    // stamp tells nothing about changes elsewhere.
    bool oneScene = home != nullptr;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        Road* road = roads[i].get();
        if (!road) continue;
        Backs& entry =
            i < backs_.size() && backs_[i].road == road && backs_[i].seq == road->creationSeq()
                ? backs_[i]
                : BacksAt(i, *road);
        const engine::Scene* scene = road->gameObject()->scene();
        const std::uint64_t stamp = scene ? scene->structureStamp() : 0;
        oneScene = oneScene && scene == home;
        // With an unchanged stamp the plain pointers cannot dangle. A null among them is kept too,
        // so a lane without a back is not searched again until the stamp moves.
        const bool kept = scene && entry.scene == scene && entry.stamp == stamp;
        for (std::size_t end = 0; end < 2; ++end) {
            engine::Transform* back = kept ? entry.kept[end] : BackOf(entry, *road, end);
            if (!back) continue;
            const Horse* h = entry.ends[end] ? entry.ends[end]->horse.get() : nullptr;
            bool faceDown = h && h->ifHiding;
            oneScene = oneScene && (!h || h->gameObject()->scene() == home);
            // Only a real difference is written, as switching a back on or off can move the stamp
            // that the shortcuts compare.
            if (back->gameObject()->activeSelf() != faceDown)
                back->gameObject()->SetActive(faceDown);
        }
        if (!kept) {
            // Trusted from the next frame on, unless this frame's changes touched the structure.
            entry.scene = scene;
            // Read again because the stamp taken above predates this lane's SetActive calls. If a
            // later lane moves it once more, this lane is simply looked up again on the next full
            // walk.
            entry.stamp = scene ? scene->structureStamp() : 0;
        }
    }
    // Taken after this frame's own changes: every back now shows what its horse asks.
    seen_ = {
        oneScene,     manager,     home, home ? home->structureStamp() : 0, changestamps::Latest(),
        roads.data(), roads.size()};
}

// The resize may move every entry, so the returned reference holds only until the next call;
// LateUpdate uses one entry at a time.
FaceDownMarks::Backs& FaceDownMarks::BacksAt(std::size_t i, Road& road) {
    if (backs_.size() <= i) backs_.resize(i + 1);
    Backs& entry = backs_[i];
    if (entry.road != &road || entry.seq != road.creationSeq()) {
        entry = Backs{};
        entry.road = &road;
        entry.seq = road.creationSeq();
        entry.ends = {road.GetInfo(Team::A), road.GetInfo(Team::B)};
    }
    return entry;
}

// End 0 looks for "LeftStart/CardBack" and end 1 for "RightStart/CardBack". The Ref in slot
// survives a stamp change, so the search by name runs only when the back is absent or destroyed.
engine::Transform* FaceDownMarks::BackOf(Backs& entry, Road& road, std::size_t end) {
    engine::Ref<engine::Transform>& slot = entry.back[end];
    engine::Transform* back = slot.get();
    if (!back || back->gameObject()->destroyed()) {
        back = road.transform()->Find(std::string(end == 0 ? "LeftStart/" : "RightStart/") +
                                      kCardBack);
        slot = back;
    }
    entry.kept[end] = back;
    return back;
}
