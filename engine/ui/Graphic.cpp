#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/UiDispatcher.h"

namespace engine {

void Graphic::SetRaycastTarget(bool on) {
    if (on == raycastTarget_) return;
    raycastTarget_ = on;
    // Graphics made as targets are listed when attached; this lists one switched on later, or
    // has one switched off dropped.
    if (gameObject()) World::current().ui().Track(this);
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++version_;
    parsed_ = false;
}

const std::vector<RichRun>& Text::runs() const {
    // The runs carry absolute sizes, so a change of font size or mode also re-parses.
    if (parsed_ && parsedSize_ == fontSize && parsedRich_ == richText) return runs_;
    runs_.clear();
    if (richText) {
        runs_ = ParseRichText(text_, fontSize);
    } else {
        std::string_view rest = text_;
        while (true) {
            auto nl = rest.find('\n');
            RichRun run;
            run.text = std::string(rest.substr(0, nl));
            run.size = fontSize;
            run.lineBreakAfter = nl != std::string_view::npos;
            if (!run.text.empty() || run.lineBreakAfter) runs_.push_back(std::move(run));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
    }
    parsed_ = true;
    parsedSize_ = fontSize;
    parsedRich_ = richText;
    return runs_;
}

void Slider::SetValue(float v) {
    value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

}  // namespace engine
