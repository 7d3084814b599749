#include "frontend/LaneReport.h"

#include <fmt/format.h>

#include "battle/Road.h"
#include "battle/Skill.h"
#include "battle/Tracked.h"
#include "frontend/MatchView.h"
#include "services/ServiceLocator.h"

namespace lanereport {
namespace {

Team TeamOf(std::size_t i) {
    return i == 0 ? Team::A : Team::B;
}
// A side's horse by its kind; by its side and kind when both ends hold the same kind.
std::string Kind(const LaneLog& log, std::size_t i, bool twoPlayers) {
    std::string kind(ToText(log.sides[i].kind));
    if (log.sides[0].present && log.sides[1].present && log.sides[0].kind == log.sides[1].kind)
        return matchtext::SideName(TeamOf(i), twoPlayers) + "的" + kind;
    return kind;
}

}  // namespace

void Observe(const Road& road, LaneLog& log) {
    // One look at each horse's statuses; nothing here changes them. A side's death reads only the
    // horses, so each side is taken whole, A then B.
    const Horse* horses[2] = {road.GetHorse(Team::A), road.GetHorse(Team::B)};
    const std::uint32_t held[2] = {horses[0] ? horses[0]->HeldStatuses() : 0,
                                   horses[1] ? horses[1]->HeldStatuses() : 0};
    constexpr std::uint32_t kDie = StatusBit(EStatus::Die);
    for (std::size_t i = 0; i < 2; ++i) {
        const Horse* h = horses[i];
        if (!h) continue;
        LaneSide& s = log.sides[i];
        if (!s.silenced)
            if (const Skill* skill = h->skill.get(); skill && skill->silented) s.silenced = true;
        // The same horse in the same state as at the last look: everything below is done.
        if (s.seen == h->changes()) continue;
        s.seen = h->changes();
        if (!s.present) {
            s.present = true;
            s.kind = h->type;
            s.oriDamage = h->oriDamage;
            s.damage = h->damage;
        }
        if (held[i] & StatusBit(EStatus::Freeze)) s.frozen = true;
        if ((held[i] & StatusBit(EStatus::End)) && !s.arrived) {
            s.arrived = true;
            s.score = h->score;
        }
        if (!(held[i] & kDie)) {
            s.damage = h->damage;
            continue;
        }
        if (s.died) continue;
        s.died = true;
        const Horse* other = horses[1 - i];
        if (!log.kill && other && !(held[1 - i] & kDie)) {
            log.kill = true;
            log.killer = TeamOf(1 - i);
            log.killerDamage = other->damage;
            log.victimDamage = h->damage;
        }
    }
    if (road.stalemated) log.tie = true;
}

std::string LaneText(const LaneLog& log, bool twoPlayers) {
    auto Kind = [&](const LaneSide& s) {
        return lanereport::Kind(log, &s == &log.sides[0] ? 0 : 1, twoPlayers);
    };
    const LaneSide& a = log.sides[0];
    const LaneSide& b = log.sides[1];
    if (!a.present && !b.present) return "空路";

    std::vector<std::string> parts;
    std::vector<std::size_t> scorers;
    for (std::size_t i = 0; i < 2; ++i)
        if (log.sides[i].arrived) scorers.push_back(i);

    if (scorers.size() == 2) {
        parts.push_back("双方都得分");
        parts.push_back("没有交手");
    } else if (scorers.size() == 1) {
        std::size_t i = scorers.front();
        const LaneSide& s = log.sides[i];
        const LaneSide& o = log.sides[1 - i];
        std::string who = matchtext::SideName(TeamOf(i), twoPlayers);
        parts.push_back(s.score == 1 ? who + "得分" : fmt::format("{}得{}分", who, s.score));
        if (log.kill && log.killer == TeamOf(i))
            parts.push_back(fmt::format("{}击败{}（伤害 {} 对 {}）", Kind(s), Kind(o),
                                        log.killerDamage, log.victimDamage));
        else if (!o.present)
            parts.push_back("对面无马");
        else if (o.died)
            parts.push_back(Kind(o) + "被技能击倒");
        else if (o.frozen)
            parts.push_back(Kind(o) + "被冻住");
        else
            parts.push_back(Kind(s) + "穿过对手");
    } else if (log.tie) {
        parts.push_back("平局");
        parts.push_back(fmt::format("伤害相同（{} 对 {}）", a.damage, b.damage));
    } else if (a.died && b.died) {
        parts.push_back("无人得分");
        parts.push_back("同归于尽");
    } else {
        parts.push_back("无人得分");
    }

    // What else changed the lane, as far as the words above do not say it already.
    for (std::size_t i = 0; i < 2; ++i) {
        const LaneSide& s = log.sides[i];
        if (!s.present) continue;
        bool frozenSaid =
            scorers.size() == 1 && scorers.front() != i && !log.kill && s.frozen && !s.died;
        if (s.frozen && !frozenSaid) parts.push_back(Kind(s) + "被冻住");
        if (s.silenced) parts.push_back(Kind(s) + "被沉默");
        if (s.damage != s.oriDamage)
            parts.push_back(fmt::format("{}伤害 {}→{}", Kind(s), s.oriDamage, s.damage));
    }
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : " · ") + p;
    return text;
}

}  // namespace lanereport

void LaneRecorder::Start() {
    core_ = Services::ServiceLocator::Get<GameCore>();
    roads_ = Services::ServiceLocator::Get<RoadManager>();
    bus_ = Services::ServiceLocator::Get<Services::EventSystem>();
    if (Services::EventSystem* bus = bus_.get())
        bus->AddListener(Services::EEvent::OnGameEnd,
                         engine::Callback<Team>(this, &LaneRecorder::OnGameEnd));
}

void LaneRecorder::OnDestroy() {
    if (Services::EventSystem* bus = bus_.get())
        bus->RemoveListener(Services::EEvent::OnGameEnd,
                            engine::Callback<Team>(this, &LaneRecorder::OnGameEnd));
}

void LaneRecorder::LogicStep() {
    const GameCore* core = core_.get();
    if (!finished_ && core && core->currentState == GameState::Fighting) ObserveAll();
}

void LaneRecorder::ObserveAll() {
    RoadManager* manager = roads_.get();
    if (!manager) return;
    auto& roads = manager->GetRoads();
    // A look reads the horses on the lanes (placed only by Road::SetHorse), their numbers and
    // statuses and their skills' silence, all of which renew the change stamp, and the lanes'
    // ties. While no stamp was given since the last look, only a tie can be new.
    const std::uint64_t latest = changestamps::Latest();
    if (logs_.size() == roads.size() && observedAt_ != 0 && latest == observedAt_) {
        for (std::size_t i = 0; i < roads.size(); ++i)
            if (const Road* road = roads[i].get(); road && road->stalemated) logs_[i].tie = true;
        return;
    }
    if (logs_.size() != roads.size()) logs_.resize(roads.size());
    for (std::size_t i = 0; i < roads.size(); ++i)
        if (const Road* road = roads[i].get()) lanereport::Observe(*road, logs_[i]);
    observedAt_ = latest;
}

void LaneRecorder::OnGameEnd(Team) {
    Finish();
}

void LaneRecorder::Finish() {
    if (finished_) return;
    // The match ends inside the road manager's step: this step's outcome is not seen yet.
    ObserveAll();
    texts_ = Texts();
    finished_ = true;
}

std::vector<std::string> LaneRecorder::Texts() {
    if (finished_) return texts_;
    const GameCore* core = core_.get();
    const bool twoPlayers = !core || (!core->ifAI && !core->_ifRandom);
    std::vector<std::string> texts;
    for (const LaneLog& log : logs_) texts.push_back(lanereport::LaneText(log, twoPlayers));
    return texts;
}

std::vector<std::string> LaneRecorder::Lines() {
    std::vector<std::string> lines;
    for (const std::string& text : Texts())
        lines.push_back(fmt::format("lane {}: {}", lines.size() + 1, text));
    return lines;
}

std::vector<std::string> LaneRecorder::ScreenLines() {
    std::vector<std::string> lines;
    for (const std::string& text : Texts())
        lines.push_back(fmt::format("第{}路：{}", lines.size() + 1, text));
    return lines;
}
