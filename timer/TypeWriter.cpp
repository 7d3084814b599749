/*
 * Turns a typing rate into a timer duration and holds the typing after sentence marks. The
 * extension listens to the typewriter's OnTick; when the shown text newly ends a run of marks, it
 * pauses the typewriter and starts its own timer, whose completion resumes the typing. The
 * typewriter is reached through a reference that is tested for null at each use, and Dispose
 * detaches from it before another is watched.
 */
#include "timer/TypeWriter.h"

#include "engine/Callback.h"
#include "engine/ui/Graphic.h"
#include "timer/Utf16.h"

namespace MyTimer {

void TypeWriter::Initialize(const std::string& text, float letterPerSecond, bool start) {
    // Ten units at 5 per second give 2 seconds.
    float duration = static_cast<float>(Utf16Length(text)) / letterPerSecond;
    Timer::Initialize(std::string(), text, duration, start);
}

void TypeWriter::BindText(engine::Text* label) {
    if (!label) return;
    label->SetText(Current());
    OnTick.Add(engine::Callback<std::string>(label, &engine::Text::SetText));
}

TypeWriterExtend::TypeWriterExtend() {
    timer.OnComplete.Add(engine::Callback<>(this, &TypeWriterExtend::AfterDelay));
}

TypeWriterExtend::~TypeWriterExtend() {
    if (TypeWriter* tw = typeWriter.get()) {
        tw->OnTick.Remove(engine::Callback<std::string>(this, &TypeWriterExtend::OnTick));
        tw->OnResume.Remove(engine::Callback<std::string>(this, &TypeWriterExtend::OnResume));
    }
}

void TypeWriterExtend::Initialize(TypeWriter* typeWriter_, float interval_,
                                  std::optional<std::string> separator_) {
    // This must come before typeWriter is reassigned, because Dispose pauses and detaches from
    // whatever that reference holds at the time.
    Dispose();
    timer.ReturnToZero();  // a pause still pending for the previous typewriter is cancelled
    typeWriter = typeWriter_;
    interval = interval_;
    separator = separator_ ? std::move(*separator_) : std::string(SentenceSeparator);
    target.clear();
    text.clear();
    if (TypeWriter* tw = typeWriter.get()) {
        tw->OnTick.Add(engine::Callback<std::string>(this, &TypeWriterExtend::OnTick));
        tw->OnResume.Add(engine::Callback<std::string>(this, &TypeWriterExtend::OnResume));
    }
}

void TypeWriterExtend::Dispose() {
    TypeWriter* tw = typeWriter.get();
    if (!tw) return;
    tw->SetPaused(true);
    tw->OnTick.Remove(engine::Callback<std::string>(this, &TypeWriterExtend::OnTick));
    tw->OnResume.Remove(engine::Callback<std::string>(this, &TypeWriterExtend::OnResume));
}

void TypeWriterExtend::OnResume(std::string) {
    if (TypeWriter* tw = typeWriter.get()) target = tw->Target();
}

void TypeWriterExtend::OnTick(std::string current) {
    // The full text is taken from the typewriter itself as well, so an extension attached to a
    // typewriter that is already running (or re-initialized without a resume) still pauses.
    if (TypeWriter* tw = typeWriter.get(); tw && tw->Target() != target) target = tw->Target();
    SetText(current);
}

void TypeWriterExtend::AfterDelay() {
    if (TypeWriter* tw = typeWriter.get()) tw->SetPaused(false);
}

void TypeWriterExtend::SetText(const std::string& value) {
    // Once typing resumes, a tick may still show the same prefix; without this test it would pause
    // at the same mark again.
    if (value == text) return;
    text = value;
    std::u16string shown = ToUtf16(value);
    if (shown.size() < 2) return;
    std::u16string full = ToUtf16(target);
    std::u16string marks = ToUtf16(separator);
    // full[k - 1] is the last shown unit and full[k] the next: in "Hi?! Yes", three shown units
    // end in ? but ! follows, so the pause waits for the fourth.
    std::size_t k = shown.size();
    if (k > full.size() || marks.find(full[k - 1]) == std::u16string::npos) return;
    // Only the last mark of a run pauses.
    if (full.size() > k && marks.find(full[k]) != std::u16string::npos) return;
    TypeWriter* tw = typeWriter.get();
    if (!tw) return;
    tw->SetPaused(true);
    timer.Initialize(interval, true);
}

}  // namespace MyTimer
