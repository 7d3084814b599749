#include "app/lab/LabPool.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace fivelanes::lab {
namespace {

struct Record {
    std::uint32_t index;
    JobResult result;
};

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
        if (!force && done != total_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const double secs = std::chrono::duration<double>(now - start_).count();
        const int width = 30;
        const int filled = total_ ? static_cast<int>(width * done / total_) : width;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '.');
        std::string eta;
        if (done && done < total_)
            eta = fmt::format(" {:.0f}s left", secs * double(total_ - done) / double(done));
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

bool WriteAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

int DefaultWorkers() {
    unsigned n = std::thread::hardware_concurrency();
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
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> pids;
    std::vector<pollfd> fds;
    for (int w = 0; w < workers; ++w) {
        int pipefd[2];
        if (pipe(pipefd) != 0) throw std::runtime_error("the lab could not open a pipe");
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("the lab could not start a worker");
        if (pid == 0) {
            close(pipefd[0]);
            for (const pollfd& f : fds) close(f.fd);
            int code = 0;
            try {
                for (std::size_t i = static_cast<std::size_t>(w); i < count;
                     i += static_cast<std::size_t>(workers)) {
                    Record r{static_cast<std::uint32_t>(i), job(i)};
                    if (!WriteAll(pipefd[1], &r, sizeof r)) {
                        code = 2;
                        break;
                    }
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "lab worker: %s\n", e.what());
                code = 1;
            }
            close(pipefd[1]);
            _exit(code);
        }
        close(pipefd[1]);
        pids.push_back(pid);
        fds.push_back({pipefd[0], POLLIN, 0});
    }
    std::size_t done = 0;
    std::vector<std::string> pending(fds.size());
    std::size_t open = fds.size();
    while (open) {
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open;
                continue;
            }
            pending[k].append(buf, static_cast<std::size_t>(n));
            std::size_t used = 0;
            while (pending[k].size() - used >= sizeof(Record)) {
                Record r;
                std::copy_n(pending[k].data() + used, sizeof r, reinterpret_cast<char*>(&r));
                used += sizeof r;
                if (r.index < count) results[r.index] = r.result;
                ++done;
            }
            pending[k].erase(0, used);
        }
        progress.Draw(done);
    }
    bool failed = false;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    if (failed || done != count)
        throw std::runtime_error(
            fmt::format("a lab worker failed ({} of {} matches came back)", done, count));
    return results;
}

}  // namespace fivelanes::lab
