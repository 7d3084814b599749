#pragma once
// Makes new statuses from the fixed table of twelve kinds and keeps one template per kind, whose
// `repeatable` flag decides whether a horse may hold a second status of that kind.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/Status.h"
#include "services/Service.h"

class StatusFactory : public Services::Service {
  public:
    using Creator = std::function<std::shared_ptr<Status>()>;

    // A new status of the kind. Throws std::invalid_argument("Unknown Status type") for a kind
    // without a creation function.
    std::shared_ptr<Status> GetStatus(EStatus status) const;
    // The kind's template, the same instance on every call. Callers read only `repeatable`.
    const Status& GetTemplateStatus(EStatus status) const;

    // The kinds in table order.
    std::vector<EStatus> Kinds() const;

  protected:
    void Awake() override;

  private:
    // Both in the table's row order.
    std::vector<std::pair<EStatus, Creator>> facDic;
    std::vector<std::pair<EStatus, std::shared_ptr<Status>>> templateDic;
};
