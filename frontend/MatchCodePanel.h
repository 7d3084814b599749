#pragma once
// MatchCodePanel: the end scene's match code. Before the first frame (with the other readers of
// the finished match, ahead of EndAnimation, which lets go of the match core) it makes the code of
// the match and shows it in groups of five; "复制" copies it where the platform has a clipboard
// (the button is hidden elsewhere), and "回放" replays the match from its first move.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "frontend/MatchCode.h"

class MatchCodePanel : public engine::Behaviour {
  public:
    int ExecutionOrder() const override { return -10; }
    // Real seconds that "已复制" shows after a copy.
    static constexpr float kCopiedSeconds = 1.5f;
    // The code's type size while it takes at most two lines; a longer code (a match with many
    // undos) gets smaller type so that every character still shows in the same box.
    static constexpr float kCodeFont = 30;
    static float CodeFont(const std::string& grouped);

    engine::Ref<engine::Text> codeLabel;
    // The code's box, hidden when there is no finished match.
    engine::Ref<engine::GameObject> plate;
    engine::Ref<engine::GameObject> copyButton;
    engine::Ref<engine::Text> copyCaption;
    engine::Ref<engine::GameObject> replayButton;
    // Plays a code again (set by the layout: the replay belongs to the application).
    std::function<void(const MatchCodes::MatchCode&)> onReplay;

    // "" when the scene has no finished match (opened on its own).
    const std::string& code() const { return code_; }
    void Copy();
    void Replay();
    // The code in groups of five, four groups a line.
    static std::string Grouped(const std::string& code);

  protected:
    void Start() override;
    void Update() override;

  private:
    std::optional<MatchCodes::MatchCode> match_;
    std::string code_;
    float copiedFor_ = 0;
};
