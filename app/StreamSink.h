#pragma once
// A log sink that writes each line to a stream as it happens, as "info: TEXT",
// "warning: TEXT" or "error: TEXT", so that a caller's own lines fall in between in order.
#include <ostream>

#include "engine/Log.h"

namespace fivelanes {

class StreamSink : public engine::LogSink {
  public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void Write(const engine::LogEntry& entry) override {
        out_ << engine::LevelName(entry.level) << ": " << entry.text << '\n';
        if (entry.level == engine::LogLevel::Error) ++errors_;
    }
    // Error lines written so far (a data file refused, a step abandoned, ...).
    std::size_t errors() const { return errors_; }

  private:
    std::ostream& out_;
    std::size_t errors_ = 0;
};

}  // namespace fivelanes
