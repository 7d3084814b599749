/*
 * Turns a constant table of status kinds into creation functions and templates. Awake builds both
 * lists, so lookups made before it throw. GetStatus runs the kind's function for a new instance,
 * while GetTemplateStatus hands out the stored one.
 */
#include "battle/StatusFactory.h"

#include <algorithm>
#include <stdexcept>

namespace {

// One row of the status table: tag, ifTmp, repeatable, damage, speed, lifetime (0: none).
struct Row {
    EStatus tag;
    bool ifTmp;
    bool repeatable;
    int damage;
    int speed;
    float lifetime;
};

// The fields follow Row, so Freeze has no buffers but lasts 3 seconds, and Boomed lowers damage by
// 1 with no time limit.
constexpr Row kTable[] = {
    {EStatus::Die, false, false, 0, 0, 0},       {EStatus::End, false, false, 0, 0, 0},
    {EStatus::Storm, false, false, 2, 0, 0},     {EStatus::Growth, false, true, 1, 0, 0},
    {EStatus::Coach, false, false, 1, 0, 0},     {EStatus::Savior, false, true, 2, 0, 0},
    {EStatus::Boomed, false, true, -1, 0, 0},    {EStatus::Logistics, true, true, 1, 0, 0},
    {EStatus::Rush, true, true, 1, 0, 0},        {EStatus::Freeze, false, true, 0, 0, 3},
    {EStatus::FireHorse, false, false, 0, 1, 0}, {EStatus::Giant, false, true, 0, 0, 0},
};

}  // namespace

void StatusFactory::Awake() {
    Service::Awake();
    facDic.clear();
    for (const Row& row : kTable) {
        // The closure holds its own copy of the row and builds a separate Status on each call, so
        // horses never share one through GetStatus.
        facDic.emplace_back(row.tag, [row] {
            auto s =
                std::make_shared<Status>(row.tag, row.ifTmp, row.repeatable, row.damage, row.speed);
            // A lifetime of 0 must skip SetTimer, or a lasting status would get a countdown.
            if (row.lifetime > 0) s->SetTimer(row.lifetime);
            return s;
        });
    }
    templateDic.clear();
    // Needs the filled facDic, as GetStatus searches it. Freeze's template gets a countdown as
    // well, so its ifTmp is not a fixed value to rely on.
    for (auto& [kind, create] : facDic) templateDic.emplace_back(kind, GetStatus(kind));
}

std::shared_ptr<Status> StatusFactory::GetStatus(EStatus status) const {
    auto it = std::find_if(facDic.begin(), facDic.end(),
                           [status](const auto& e) { return e.first == status; });
    if (it == facDic.end()) throw std::invalid_argument("Unknown Status type");
    return it->second();
}

const Status& StatusFactory::GetTemplateStatus(EStatus status) const {
    auto it = std::find_if(templateDic.begin(), templateDic.end(),
                           [status](const auto& e) { return e.first == status; });
    if (it == templateDic.end()) throw std::invalid_argument("Unknown Status type");
    return *it->second;
}

std::vector<EStatus> StatusFactory::Kinds() const {
    std::vector<EStatus> out;
    for (auto& e : facDic) out.push_back(e.first);
    return out;
}
