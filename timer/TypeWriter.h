#pragma once
// TypeWriter reveals a text letter by letter at a fixed rate. TypeWriterExtend watches one and
// holds it for a short interval after each run of sentence-ending marks, so that sentences appear
// one after another. Both count characters as UTF-16 code units; our strings are UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "timer/Lerps.h"
#include "timer/Timer.h"
#include "timer/Timers.h"

namespace engine {
class Text;
}

namespace MyTimer {

class TypeWriter : public Timer<std::string, StringLerp> {
  public:
    TypeWriter() : Timer(false) {}
    using Timer::Initialize;
    // Reveals `text` at `letterPerSecond` characters per second.
    virtual void Initialize(const std::string& text, float letterPerSecond, bool start = true);
    // Shows the revealed text on `label` now and on every step (until the label is destroyed).
    void BindText(engine::Text* label);
};

class TypeWriterExtend : public engine::Object {
  public:
    // "?!。！？…"
    static constexpr std::string_view SentenceSeparator =
        "?!\xE3\x80\x82\xEF\xBC\x81\xEF\xBC\x9F\xE2\x80\xA6";

    TypeWriterExtend();
    ~TypeWriterExtend() override;
    TypeWriterExtend(const TypeWriterExtend&) = delete;
    TypeWriterExtend& operator=(const TypeWriterExtend&) = delete;

    // Watches `typeWriter` (released first: any previous one is paused and let go, and a pending
    // pause is cancelled). Without a separator the six sentence marks are used.
    void Initialize(TypeWriter* typeWriter, float interval = 0.5f,
                    std::optional<std::string> separator = std::nullopt);

  private:
    void Dispose();
    void OnResume(std::string current);
    void OnTick(std::string current);
    void AfterDelay();
    // The revealed text; pauses the typewriter when it newly ends a run of separators.
    void SetText(const std::string& value);

    engine::Ref<TypeWriter> typeWriter;
    std::string separator;
    float interval = 0;
    TimerOnly timer;
    std::string target;
    std::string text;
};

}  // namespace MyTimer
