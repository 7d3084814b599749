/*
 * Hands job indices to a pool of threads and collects each result under its index, while the
 * calling thread alone draws progress. Workers take indices from an atomic counter and report
 * completions through a mutex-guarded count; the caller sleeps on a condition variable and redraws
 * from that count. An exception in a job is stored, ends the handing out of jobs, and is rethrown
 * once the threads are joined. With one worker the jobs run in the calling thread and no thread is
 * started.
 */
#include "app/lab/LabPool.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace fivelanes::lab {
namespace {

class Progress {
  public:
    Progress(std::string label, std::size_t total)
        : label_(std::move(label)),
          total_(total),
          tty_(isatty(STDERR_FILENO)),
          start_(std::chrono::steady_clock::now()) {
        Draw(0, true);
    }
    void Draw(std::size_t done, bool force = false) {
        if (!tty_) return;
        auto now = std::chrono::steady_clock::now();
        // Redraws at most ten times a second, but a finished batch gets through whatever the
        // interval, so its full bar and newline appear.
        if (!force && done != total_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const double secs = std::chrono::duration<double>(now - start_).count();
        const int width = 30;
        // Rounds down: 50 of 120 jobs fill 30 * 50 / 120 = 12 places. An empty batch counts as
        // full, which avoids dividing by zero.
        const int filled = total_ ? static_cast<int>(width * done / total_) : width;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '.');
        std::string eta;
        if (done && done < total_)
            eta = fmt::format(" {:.0f}s left", secs * double(total_ - done) / double(done));
        // The carriage return overwrites the previous bar; the trailing spaces wipe what a longer
        // line left behind.
        std::fprintf(stderr, "\r%s [%s] %zu/%zu %.1fs%s   ", label_.c_str(), bar.c_str(), done,
                     total_, secs, eta.c_str());
        if (done == total_) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

  private:
    std::string label_;
    std::size_t total_;
    bool tty_;
    std::chrono::steady_clock::time_point start_, last_{};
};

}  // namespace

int DefaultWorkers() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown.
    return n ? static_cast<int>(n) : 1;
}

std::vector<JobResult> RunJobs(std::size_t count, const std::function<JobResult(std::size_t)>& job,
                               int workers, const std::string& label) {
    std::vector<JobResult> results(count);
    Progress progress(label, count);
    workers = std::max(1, std::min<int>(workers, static_cast<int>(count)));
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = job(i);
            progress.Draw(i + 1);
        }
        return results;
    }
    // Each thread takes the next job index in turn and writes only its own result slots; the
    // first failure stops the others from taking new jobs and is raised here.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t done = 0;
    int running = workers;
    std::exception_ptr failure;
    auto work = [&] {
        std::size_t mine = 0;
        try {
            for (std::size_t i; !stop.load() && (i = next.fetch_add(1)) < count;) {
                results[i] = job(i);
                ++mine;
                // Reporting in eights keeps workers off the mutex; the remainder follows at the
                // end. 19 jobs are reported as 8, 8 and 3.
                if (mine % 8 == 0) {
                    std::lock_guard lock(mutex);
                    done += 8;
                    changed.notify_one();
                }
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
        std::lock_guard lock(mutex);
        done += mine % 8;
        --running;
        changed.notify_one();
    };
    // Joined however this returns (std::jthread is missing from the browser's library).
    struct Joined {
        // Declared after the mutex, counters and lambda the workers use, so it is destroyed, and
        // joins them, first. Destroying a joinable std::thread would terminate the process.
        std::vector<std::thread> list;
        ~Joined() {
            for (std::thread& t : list)
                if (t.joinable()) t.join();
        }
    } threads;
    threads.list.reserve(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) threads.list.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (running) {
            changed.wait_for(lock, std::chrono::milliseconds(100));
            const std::size_t shown = done;
            // Terminal output happens without the lock, so a slow terminal never holds up a worker
            // that is reporting.
            lock.unlock();
            progress.Draw(shown);
            lock.lock();
        }
    }
    for (std::thread& t : threads.list) t.join();
    if (failure) std::rethrow_exception(failure);
    return results;
}

}  // namespace fivelanes::lab
