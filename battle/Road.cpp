/*
 * Runs one lane: places its horses, moves them, settles their meeting and scores arrivals. Awake
 * builds both ends and registers the lane; Start fetches the game core and its shop. A logic step
 * does the hit test, a fight if they met, then the arrival test, handing on the positions already
 * read as long as no hook has run. Two flags carry the result between steps: stalemated stops
 * movement, and hasHorseWin_ keeps an arrival from scoring again on the next step.
 */
#include "battle/Road.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/RoadManager.h"
#include "battle/Skill.h"
#include "battle/Tracked.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/ServiceLocator.h"

namespace {
engine::Vec2 WorldXY(const engine::Ref<engine::Transform>& t) {
    return t ? t->position().xy() : engine::Vec2{};
}
// A horse without a skill counts as not silenced, so Hit still lets a 淑女 without one pass through.
bool Silenced(const Horse& horse) {
    const Skill* s = horse.skill.get();
    return s && s->silented;
}
}  // namespace

void Road::Awake() {
    roadTimer = std::make_unique<MyTimer::TimerOnly>(true);
    leftTrans = transform()->Find("LeftStart");
    rightTrans = transform()->Find("RightStart");
    if (!leftTrans || !rightTrans)
        engine::Log::Error("{0}: 缺少 LeftStart 或 RightStart", gameObject()->name());
    // The start points are copied here. A marker moved later changes roadLength, but not where
    // horses are placed or where their distance is measured from.
    auto left = std::make_shared<RoadInfo>(Team::A, leftPos());
    auto right = std::make_shared<RoadInfo>(Team::B, rightPos());
    auto haloOf = [](const engine::Ref<engine::Transform>& marker) -> engine::GameObject* {
        engine::Transform* h = marker ? marker->Find("halo") : nullptr;
        return h ? h->gameObject() : nullptr;
    };
    left->halo = haloOf(leftTrans);
    right->halo = haloOf(rightTrans);
    infoDic = {left, right};
    engine::GameObject* managerObj = engine::GameObject::Find("RoadManager");
    RoadManager* manager = managerObj ? managerObj->GetComponent<RoadManager>() : nullptr;
    // Without a manager the lane is never registered, so the manager's passes do not reach it.
    if (!manager) {
        engine::Log::Error("{0}: 找不到 RoadManager", gameObject()->name());
        return;
    }
    roadManager = manager;
    manager->RegisterRoad(this);
}

void Road::Start() {
    core = Services::ServiceLocator::Get<GameCore>();
    shop = core ? core->GetShop() : nullptr;
}

engine::Vec2 Road::leftPos() const {
    return WorldXY(leftTrans);
}
engine::Vec2 Road::rightPos() const {
    return WorldXY(rightTrans);
}
// Stores the length together with the count of watched changes; roadLength returns the stored
// value while that count is the same and comes back here when it differs. The length is signed, so
// LeftStart must have the smaller x: with a length of 0 or less, the distance test in Arrivals
// passes at once.
float Road::MeasureLength() const {
    const float length = rightPos().x - leftPos().x;
    const engine::Transform* left = leftTrans.get();
    const engine::Transform* right = rightTrans.get();
    // Without both markers the length is measured afresh every time.
    measured_.valid = left && right;
    if (measured_.valid) {
        left->WatchChain();
        right->WatchChain();
        measured_.at = engine::Transform::WatchedChanges();
    }
    measured_.length = length;
    return length;
}

// "Road 12" gives 12. "Road 12b" throws because parsing stops before the end of the name, and
// "Road " throws because there is no number to parse.
int Road::num() const {
    const std::string& name = gameObject()->name();
    static constexpr std::string_view prefix = "Road ";
    int value = 0;
    if (name.compare(0, prefix.size(), prefix) == 0) {
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc{} && ptr == last && first != last) return value;
    }
    throw std::invalid_argument("a lane must be named \"Road \" and a number, not \"" + name +
                                "\"");
}

RoadInfo& Road::InfoOf(Team team) const {
    const std::shared_ptr<RoadInfo>* info = team == Team::A   ? &infoDic[0]
                                            : team == Team::B ? &infoDic[1]
                                                              : nullptr;
    if (!info || !*info)
        throw std::out_of_range(gameObject()->name() + " has no end for team " +
                                std::string(ToText(team)));
    return **info;
}

std::shared_ptr<RoadInfo> Road::GetInfo(Team team) const {
    // Called only for its check: it throws for team None, which the index below would otherwise
    // take as B's end.
    InfoOf(team);
    return infoDic[team == Team::A ? 0 : 1];
}

// A null horse and a taken end are refused before anything changes, so a false result leaves the
// lane as it was.
bool Road::SetHorse(Horse* horse) {
    if (!horse) return false;
    RoadInfo& info = InfoOf(horse->horseTeam);
    if (info.horse) return false;
    if (auto* s = onput.get()) s->Play();
    info.horse = horse;
    changestamps::Next();  // what stands on the lane changed
    horse->locateRoad = this;
    horse->transform()->SetPosition({info.startPoint.x, info.startPoint.y, 0});
    horse->SetDir(horse->horseTeam);
    // The hook runs once the horse is recorded, positioned and facing its way, so a skill finds it
    // already in place.
    if (Skill* s = horse->skill.get()) s->OnPut();
    // Two people share the device: A's horse is face down until B has moved.
    GameCore* c = core.get();
    if (horse->horseTeam == Team::A && c && !c->ifAI && !c->_ifRandom) {
        horse->HideSelf();
        if (Shop::IShop* s = shop.get()) s->SetCoinTextUnknown(horse->price);
    }
    // Comes last because it passes the turn: the horse must be placed, and hidden if need be,
    // before the other side's turn begins.
    if (Shop::IShop* s = shop.get()) s->NextRound();
    return true;
}

void Road::ShowHalo(Team team) {
    RoadInfo& info = InfoOf(team);
    if (!info.horse)
        if (engine::GameObject* h = info.halo.get()) h->SetActive(true);
}

void Road::HideHalo(Team team) {
    if (engine::GameObject* h = InfoOf(team).halo.get()) h->SetActive(false);
}

void Road::ShowHorses() {
    for (std::size_t i = 0; i < infoDic.size(); ++i)
        if (Horse* h = HorseAt(i)) h->ShowSelf();
}

void Road::OnStart() {
    // Restarted here so that the time logged for a win counts from the start of the fight.
    roadTimer->Restart();
    for (std::size_t i = 0; i < infoDic.size(); ++i)
        if (Horse* h = HorseAt(i))
            if (Skill* s = h->skill.get()) s->OnStart();
}

void Road::ClearTempStatus() {
    for (std::size_t i = 0; i < infoDic.size(); ++i)
        if (Horse* h = HorseAt(i)) h->ClearStatus();
}

void Road::TickSkill() {
    for (std::size_t i = 0; i < infoDic.size(); ++i)
        if (Horse* h = HorseAt(i))
            if (Skill* s = h->skill.get()) s->TickCheck();
}

void Road::CalcAttribute() {
    for (std::size_t i = 0; i < infoDic.size(); ++i)
        if (Horse* h = HorseAt(i)) h->CalcDamageAndSpeed();
}

void Road::LogicUpdate() {
    Seen seen;
    Horse* a = nullptr;
    Horse* b = nullptr;
    // When no fight follows, seen may hold the positions just read and Arrivals uses them. When
    // Hit returned before reading any, it stays invalid and Arrivals reads for itself.
    if (Hit(&seen, &a, &b)) {
        Fight(a, b);         // the horses the hit test found: nothing has run since
        seen.valid = false;  // the fight's hooks may have moved anything
    }
    Arrivals(seen);
}

// On a lane 20 long, with dt 0.02 and speed 3, the step is 20 / 20 * 0.02 * 3 = 0.06, to the right
// for A and to the left for B. Speed 1 therefore crosses a lane of any length in 20 seconds.
engine::Vec2 Road::CalcVec(Team team, float dt, int speed) const {
    engine::Vec2 dir = team == Team::A ? engine::Vec2{1, 0} : engine::Vec2{-1, 0};
    float length = ((roadLength() / 20) * dt) * static_cast<float>(speed);
    return dir * length;
}

void Road::MoveHorses(float dt) {
    if (stalemated) return;
    // Moving a horse moves no marker: the lane's length holds for both.
    float length = 0;
    bool measured = false;
    for (std::size_t i = 0; i < infoDic.size(); ++i) {
        Horse* h = HorseAt(i);
        if (!h || h->HasAnyStatus(StatusBits(EStatus::Die, EStatus::End, EStatus::Freeze)))
            continue;
        if (!measured) {
            length = roadLength();
            measured = true;
        }
        // As CalcVec computes it, with the length read once.
        engine::Vec2 dir = h->horseTeam == Team::A ? engine::Vec2{1, 0} : engine::Vec2{-1, 0};
        engine::Vec2 v = dir * (((length / 20) * dt) * static_cast<float>(h->speed));
        h->transform()->Translate({v.x, v.y, 0});
    }
}

bool Road::CheckHit() {
    return Hit(nullptr);
}

bool Road::Hit(Seen* seen, Horse** foundA, Horse** foundB) {
    Horse* a = HorseAt(0);
    Horse* b = HorseAt(1);
    if (!a || !b) return false;
    // Filled before the later tests, so whenever the result is true both pointers are set for
    // Fight.
    if (foundA) *foundA = a;
    if (foundB) *foundB = b;
    // An unsilenced lady passes through her opponent.
    if (a->type == EHorse::淑女 && !Silenced(*a)) return false;
    if (b->type == EHorse::淑女 && !Silenced(*b)) return false;
    // A tie goes on counting as a hit, so Fight compares the damage again each step and the lane
    // unlocks once the two values differ.
    if (stalemated) return true;
    const float xa = a->transform()->position().x;
    const float xb = b->transform()->position().x;
    if (seen) *seen = {true, {xa, xb}, {a, b}};
    // Having crossed counts as having met: A at 5.1 and B at 5.0 collide although their positions
    // were never equal. A dead horse cannot be hit, which lets the winner run on past it.
    return xa >= xb && !a->HasStatus(EStatus::Die) && !b->HasStatus(EStatus::Die);
}

// Settles by damage whatever stands on the two ends, without testing whether the horses have met.
Team Road::HorseFight() {
    return Fight(GetHorse(Team::A), GetHorse(Team::B));
}

Team Road::Fight(Horse* a, Horse* b) {
    if (!a || !b) return Team::None;
    // Read before any hook runs, so the overflow is the difference that was compared: 7 against 4
    // gives A the win with overflow 3, even if a hook then changes the damage.
    int dA = a->damage;
    int dB = b->damage;
    // The winner's OnKill runs before the loser's OnDeath. Clearing the tie at the end lets the
    // winner move again.
    auto settle = [this](Horse* winner, Horse* loser, int overflow) {
        if (Skill* s = winner->skill.get()) s->OnKill(overflow);
        loser->LoseCG();
        if (Skill* s = loser->skill.get()) s->OnDeath();
        stalemated = false;
    };
    // The overflow is taken wide: a difference beyond the 32-bit range saturates.
    if (dA > dB) {
        settle(a, b, SaturateToInt32(std::int64_t{dA} - dB));
        return Team::A;
    }
    if (dB > dA) {
        settle(b, a, SaturateToInt32(std::int64_t{dB} - dA));
        return Team::B;
    }
    // The sound plays only on the step that begins the tie; later steps find the flag already set.
    if (!stalemated)
        if (auto* s = onhit.get()) s->Play();
    stalemated = true;
    return Team::None;
}

void Road::CheckWin() {
    Arrivals({});
}

float Road::ArrivalX(std::size_t i, const Horse& horse) {
    Still& still = still_[i];
    const engine::Transform* t = horse.transform();
    // A reading taken at stamp 40 is reused while the chain's stamp is 40 or lower; at 41 the
    // position is read again. Comparing the horse too stops one horse's reading from serving for
    // another.
    if (still.horse == &horse && t->ChainStamp() <= still.at) return still.x;
    still = {&horse, t->position().x, engine::Transform::LatestStamp()};
    return still.x;
}

void Road::Arrivals(Seen seen) {
    bool arrived = false;
    // Taken before the loop, so if both horses arrive in the same step both score: A's arrival
    // does not block B's.
    const bool scoredBefore = hasHorseWin_;
    float length = 0;
    bool measured = false;
    for (std::size_t i = 0; i < infoDic.size(); ++i) {
        Horse* h = seen.valid ? seen.horse[i] : HorseAt(i);
        // A dead horse never arrives, however far it flew.
        if (!h || h->HasStatus(EStatus::Die)) continue;
        const RoadInfo& info = *infoDic[i];
        const float x = seen.valid ? seen.x[i] : ArrivalX(i, *h);
        if (!measured) {
            length = roadLength();
            measured = true;
        }
        // Measured from the horse's own start: from x = -8 on a lane 16 long, A arrives at x = 8
        // or beyond.
        if (std::abs(x - info.startPoint.x) < length) continue;
        // While the horse stays past the end, each step adds the status and calls OnEnd again;
        // only the score, the log line and the sound are held back after the first.
        h->AddStatus(EStatus::End);
        if (Skill* s = h->skill.get()) s->OnEnd();
        arrived = true;
        const Team team = info.team;
        if (!scoredBefore) {
            if (GameCore* c = core.get())
                c->AddScore(team, h->score);
            else
                engine::Log::Error("{0}: 没有 GameCore,得分丢失", gameObject()->name());
            engine::Log::Info("{0} Win At {1}", team, roadTimer->Time());
            if (auto* s = onwin.get()) s->Play();
        }
        // The hooks above may have moved anything: read the rest afresh.
        seen.valid = false;
        measured = false;
    }
    // Worked out anew each step, so it holds only while an arrived horse that is not dead is still
    // past the end.
    hasHorseWin_ = arrived;
}
