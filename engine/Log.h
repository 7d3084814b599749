#pragma once
// The game's log: information, warning and error. Texts use numbered placeholders ({0}, {1})
// formatted with fmt; an enumeration with EnumNames prints as its identifier. A text logged
// without arguments is taken literally. Sinks: the console and a memory sink for tests.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    bool operator==(const LogEntry&) const = default;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Prints "info: TEXT", "warning: TEXT" or "error: TEXT", one line each.
class ConsoleSink : public LogSink {
  public:
    explicit ConsoleSink(std::FILE* out = stdout) : out_(out) {}
    void Write(const LogEntry& entry) override;

  private:
    std::FILE* out_;
};

class MemorySink : public LogSink {
  public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    std::vector<LogEntry> entries;
};

const char* LevelName(LogLevel level);

// Specialise with `static constexpr std::string_view Name(E)` to print an enumeration's identifier.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNames<E>::Name(e);
};

class Log {
  public:
    static void Write(LogLevel level, std::string text);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    template <typename... Args>
    static void Info(std::string_view text, Args&&... args) {
        Write(LogLevel::Info, Format(text, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(std::string_view text, Args&&... args) {
        Write(LogLevel::Warning, Format(text, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(std::string_view text, Args&&... args) {
        Write(LogLevel::Error, Format(text, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static std::string Format(std::string_view text, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(text);
        } else {
            return fmt::format(fmt::runtime(text), std::forward<Args>(args)...);
        }
    }
};

}  // namespace engine

template <engine::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(E e, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(engine::EnumNames<E>::Name(e), ctx);
    }
};
