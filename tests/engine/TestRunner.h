#pragma once
// The headless runner the tests use: on top of the engine's own, it fails the running test on an
// error log line that the test did not say it expects, so a fault that only logs is not missed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/headless/HeadlessBackend.h"

namespace test_support {

class Runner : public engine::headless::HeadlessRunner {
  public:
    using HeadlessRunner::HeadlessRunner;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Checked while the world still runs: its own teardown is the engine's business.
    ~Runner() {
        for (const engine::LogEntry& e : log().entries)
            if (e.level == engine::LogLevel::Error && !Expected(e.text))
                ADD_FAILURE() << "unexpected error log line: " << e.text;
    }

    // Error lines that contain `part` belong to the test (before or after they are written).
    void ExpectError(std::string part) { expected_.push_back(std::move(part)); }

  private:
    bool Expected(const std::string& text) const {
        for (const std::string& part : expected_)
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> expected_;
};

}  // namespace test_support
