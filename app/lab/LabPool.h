#pragma once
// Runs a batch of independent matches on several workers and shows a progress bar on the
// terminal. Every job is a pure function of its index (its match seed and its players), so the
// results do not depend on how many workers run them or in which order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"

namespace fivelanes::lab {

struct JobResult {
    std::int8_t finished = 0;
    std::int8_t winner = 0;  // Team value
    std::int16_t scoreA = 0;
    std::int16_t scoreB = 0;
    Team Winner() const { return static_cast<Team>(winner); }
};

// Workers to use when the command line does not say: one per core.
int DefaultWorkers();

// Runs job(0) … job(count − 1) and returns their results by index. With more than one worker
// the jobs are shared among threads of this process, each taking the next job in turn (every
// match makes its own world, which is current only on the thread that plays it). The first job
// that throws stops the batch and its error is raised here. `label` names the batch on the
// progress bar, which is drawn on standard error when it is a terminal.
std::vector<JobResult> RunJobs(std::size_t count, const std::function<JobResult(std::size_t)>& job,
                               int workers, const std::string& label);

}  // namespace fivelanes::lab
