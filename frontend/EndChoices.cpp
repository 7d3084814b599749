/*
 * Start copies what it needs from the match core into plain members, because the core is destroyed
 * as the scene starts. ScreenTexts, Rematch and Next then work from those copies and the scene's
 * own widgets. The static helpers turn a winner and the number of players into words, an outcome,
 * a picture and a colour without touching the scene. Rematch and Next leave through LeaveMatch and
 * do nothing unless Start has found a match.
 */
#include "frontend/EndChoices.h"

#include "battle/GameCore.h"
#include "battle/PlayModeConfig.h"
#include "engine/Resources.h"
#include "frontend/LaneReport.h"
#include "frontend/MatchExit.h"
#include "frontend/MatchView.h"
#include "frontend/Widgets.h"
#include "services/ServiceLocator.h"

std::string EndChoices::VerdictText(Team winner, bool twoPlayers) {
    if (winner == Team::None) return "平局";
    if (twoPlayers) return winner == Team::A ? "A队获胜" : "B队获胜";
    return winner == Team::A ? "胜利" : "失败";
}

// A win by B is a Win between two players but a Loss against the computer, where the player is
// always side A.
EndChoices::Outcome EndChoices::OutcomeOf(Team winner, bool twoPlayers) {
    if (winner == Team::None) return Outcome::Draw;
    return twoPlayers || winner == Team::A ? Outcome::Win : Outcome::Loss;
}

const char* EndChoices::BackgroundPicture(Outcome outcome) {
    switch (outcome) {
        case Outcome::Win:
            return "EndBackground";
        case Outcome::Loss:
            return "EndBackgroundLoss";
        case Outcome::Draw:
            return "EndBackgroundDraw";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "EndBackground";
}

engine::Rgba EndChoices::VerdictColour(Outcome outcome) {
    switch (outcome) {
        case Outcome::Win:
            return widgets::kGold;
        case Outcome::Loss:
            return kLossColour;
        case Outcome::Draw:
            return kDrawColour;
    }
    return widgets::kGold;
}

// The cast relies on the levels having consecutive values with ExtremeHard as the last; a level
// added above it would need this check moved.
std::optional<AI::AIMode> EndChoices::NextLevel(AI::AIMode played) {
    if (played == AI::AIMode::ExtremeHard) return std::nullopt;
    return static_cast<AI::AIMode>(static_cast<int>(played) + 1);
}

void EndChoices::Start() {
    // Done before the early return, so the button stays hidden both without a match and when no
    // next level is found.
    if (engine::GameObject* n = nextButton.get()) n->SetActive(false);
    GameCore* core = Services::ServiceLocator::Get<GameCore>();
    // Opened on its own the scene has no match to tell of: 0 : 0, and only the way back.
    if (!core) {
        for (const auto& box : {verdictBox, summaryBox, rematchButton})
            if (engine::GameObject* obj = box.get()) obj->SetActive(false);
        return;
    }
    read_ = true;
    // The random mode counts as one player even when ifAI is false.
    twoPlayers_ = !core->ifAI && !core->_ifRandom;
    random_ = core->_ifRandom;
    played_ = core->aiMode;
    int a = core->GetScore(Team::A);
    int b = core->GetScore(Team::B);
    // Equal scores give Team::None, which the helpers treat as a draw: 2 : 1 is A's win, 1 : 1 is
    // drawn.
    Team winner = a > b ? Team::A : a < b ? Team::B : Team::None;
    verdictText_ = VerdictText(winner, twoPlayers_);
    outcome_ = OutcomeOf(winner, twoPlayers_);
    if (engine::Text* t = verdict.get()) {
        t->SetText(verdictText_);
        t->color = VerdictColour(outcome_);
    }
    // The scene is built with the win's picture; a loss or a draw swaps in its own.
    if (engine::SpriteRenderer* bg = background.get(); bg && outcome_ != Outcome::Win)
        if (auto tex = engine::Resources::LoadTexture(BackgroundPicture(outcome_))) {
            // The same size as the win's picture, whatever the texture reports (none headless).
            engine::Rect rect = bg->sprite ? bg->sprite->rect : engine::Rect{0, 0, 1920, 1080};
            const float ppu = bg->sprite ? bg->sprite->pixelsPerUnit : 100;
            // The pivot is the centre, and the old sprite's pixels per unit are reused, so the
            // swapped picture keeps the same size and scale in the world.
            bg->sprite = engine::Sprite::Create(tex, rect, {0.5f, 0.5f}, ppu);
        }
    if (engine::Text* t = captionA.get()) t->SetText(matchtext::SideName(Team::A, twoPlayers_));
    if (engine::Text* t = captionB.get()) t->SetText(matchtext::SideName(Team::B, twoPlayers_));
    // The recorder sits on the core's own object, so its lines must be copied now. Without a
    // recorder lines_ stays empty and the summary is blank.
    if (auto* recorder = core->GetComponent<LaneRecorder>()) lines_ = recorder->ScreenLines();
    if (engine::Text* t = summary.get()) {
        std::string text;
        // The break goes in front of each line once there is text, so two lines give one break and
        // none trails at the end.
        for (const std::string& line : lines_) text += (text.empty() ? "" : "\n") + line;
        t->SetText(text);
    }
    // next_ stays empty after a loss, a draw, any other mode, or a win at the highest level, and
    // that alone keeps Next from doing anything.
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
    // The caption counts only while its button is active; otherwise it could report text that the
    // player cannot see.
    if (const engine::GameObject* n = nextButton.get(); n && n->activeSelf())
        if (const engine::Text* t = nextCaption.get()) texts.push_back(t->text());
    texts.insert(texts.end(), lines_.begin(), lines_.end());
    return texts;
}

void EndChoices::Rematch() {
    // Without a finished match played_ and random_ hold only their defaults, which must not be
    // taken for a real mode or level.
    if (!read_) return;
    // A win has already raised the random mode's level: the same level is the one played.
    if (random_)
        if (auto* config = Services::ServiceLocator::TryGet<Cores::PlayModeConfig>())
            config->randomModeDifficulty = played_;
    frontend::LeaveMatch(random_ ? frontend::kRandomScene : frontend::kMatchScene);
}

void EndChoices::Next() {
    if (!read_ || !next_) return;
    // The level is stored before leaving so that it is in place when the random scene loads.
    // Without the config service the scene is still loaded, with no level set here.
    if (auto* config = Services::ServiceLocator::TryGet<Cores::PlayModeConfig>())
        config->randomModeDifficulty = *next_;
    frontend::LeaveMatch(frontend::kRandomScene);
}
