/*
 * Makes the code of the finished match once, in Start, and serves it from then on. Start keeps
 * both the match and its code, so Copy and Replay work from these and never ask the match core
 * again. Update has one task, to put the copy button's caption back when its time is over.
 */
#include "frontend/MatchCodePanel.h"

#include "battle/GameCore.h"
#include "engine/World.h"
#include "services/ServiceLocator.h"

namespace {
constexpr const char* kCopy = "复制";
constexpr const char* kCopied = "已复制";
}  // namespace

std::string MatchCodePanel::Grouped(const std::string& code) {
    std::string out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // A separator goes before characters 5, 10, 15 and so on, and every fourth one is a line
        // break: 23 characters give four groups of five, then 3 on a second line.
        if (i > 0 && i % 5 == 0) out += i % 20 == 0 ? '\n' : ' ';
        out += code[i];
    }
    return out;
}

float MatchCodePanel::CodeFont(const std::string& grouped) {
    std::size_t lines = 1;
    for (char c : grouped)
        if (c == '\n') ++lines;
    // Size times lines stays at that of two full lines: three lines give 30 * 2 / 3 = 20.
    return lines <= 2 ? kCodeFont : kCodeFont * 2 / static_cast<float>(lines);
}

void MatchCodePanel::Start() {
    engine::Backend* backend = engine::World::current().backend();
    if (engine::GameObject* b = copyButton.get()) b->SetActive(backend && backend->HasClipboard());
    GameCore* core = Services::ServiceLocator::TryGet<GameCore>();
    if (!core) {
        if (engine::GameObject* b = replayButton.get()) b->SetActive(false);
        if (engine::GameObject* b = copyButton.get()) b->SetActive(false);
        if (engine::GameObject* p = plate.get()) p->SetActive(false);
        return;
    }
    match_ = MatchCodes::FromMatch(*core);
    code_ = MatchCodes::Encode(*match_, MatchCodes::ContentDigest());
    if (engine::Text* t = codeLabel.get()) {
        t->SetText(Grouped(code_));
        t->fontSize = CodeFont(t->text());
    }
}

void MatchCodePanel::Copy() {
    engine::Backend* backend = engine::World::current().backend();
    if (code_.empty() || !backend || !backend->HasClipboard()) return;
    // The plain code is copied, without the label's spaces and line breaks.
    backend->SetClipboardText(code_);
    if (engine::Text* t = copyCaption.get()) t->SetText(kCopied);
    copiedFor_ = kCopiedSeconds;
}

void MatchCodePanel::Replay() {
    if (match_ && onReplay) onReplay(*match_);
}

void MatchCodePanel::Update() {
    if (copiedFor_ <= 0) return;
    copiedFor_ -= engine::World::current().time().unscaledDeltaTime;
    if (copiedFor_ <= 0)
        if (engine::Text* t = copyCaption.get()) t->SetText(kCopy);
}
