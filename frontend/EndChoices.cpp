#include "frontend/EndChoices.h"

#include "battle/GameCore.h"
#include "battle/PlayModeConfig.h"
#include "frontend/LaneReport.h"
#include "frontend/MatchExit.h"
#include "frontend/MatchView.h"
#include "services/ServiceLocator.h"

std::string EndChoices::VerdictText(Team winner, bool twoPlayers) {
    if (winner == Team::None) return "平局";
    if (twoPlayers) return winner == Team::A ? "A队获胜" : "B队获胜";
    return winner == Team::A ? "胜利" : "失败";
}

std::optional<AI::AIMode> EndChoices::NextLevel(AI::AIMode played) {
    if (played == AI::AIMode::ExtremeHard) return std::nullopt;
    return static_cast<AI::AIMode>(static_cast<int>(played) + 1);
}

void EndChoices::Start() {
    if (engine::GameObject* n = nextButton.get()) n->SetActive(false);
    GameCore* core = Services::ServiceLocator::Get<GameCore>();
    // Opened on its own the scene has no match to tell of.
    if (!core) return;
    read_ = true;
    twoPlayers_ = !core->ifAI && !core->_ifRandom;
    random_ = core->_ifRandom;
    played_ = core->aiMode;
    int a = core->GetScore(Team::A);
    int b = core->GetScore(Team::B);
    Team winner = a > b ? Team::A : a < b ? Team::B : Team::None;
    verdictText_ = VerdictText(winner, twoPlayers_);
    if (engine::Text* t = verdict.get()) t->SetText(verdictText_);
    // The celebration is for a win of the player (either side between two players).
    if (engine::SpriteRenderer* bg = background.get())
        bg->color = winner == Team::None                  ? kDrawTint
                    : (winner == Team::B && !twoPlayers_) ? kLossTint
                                                          : bg->color;
    if (engine::Text* t = captionA.get()) t->SetText(matchtext::SideName(Team::A, twoPlayers_));
    if (engine::Text* t = captionB.get()) t->SetText(matchtext::SideName(Team::B, twoPlayers_));
    if (auto* recorder = core->GetComponent<LaneRecorder>()) lines_ = recorder->ScreenLines();
    if (engine::Text* t = summary.get()) {
        std::string text;
        for (const std::string& line : lines_) text += (text.empty() ? "" : "\n") + line;
        t->SetText(text);
    }
    if (random_ && winner == Team::A) next_ = NextLevel(played_);
    if (next_) {
        if (engine::Text* t = nextCaption.get())
            t->SetText("下一关：" + std::string(AI::ToText(*next_)));
        if (engine::GameObject* n = nextButton.get()) n->SetActive(true);
    }
}

std::vector<std::string> EndChoices::ScreenTexts() const {
    std::vector<std::string> texts;
    if (!verdictText_.empty()) texts.push_back(verdictText_);
    if (const engine::GameObject* n = nextButton.get(); n && n->activeSelf())
        if (const engine::Text* t = nextCaption.get()) texts.push_back(t->text());
    texts.insert(texts.end(), lines_.begin(), lines_.end());
    return texts;
}

void EndChoices::Rematch() {
    if (!read_) return;
    // A win has already raised the random mode's level: the same level is the one played.
    if (random_)
        if (auto* config = Services::ServiceLocator::TryGet<Cores::PlayModeConfig>())
            config->randomModeDifficulty = played_;
    frontend::LeaveMatch(random_ ? frontend::kRandomScene : frontend::kMatchScene);
}

void EndChoices::Next() {
    if (!read_ || !next_) return;
    if (auto* config = Services::ServiceLocator::TryGet<Cores::PlayModeConfig>())
        config->randomModeDifficulty = *next_;
    frontend::LeaveMatch(frontend::kRandomScene);
}
