#pragma once
// The random-mode match scene (build index 2): the standard board, scores and start button, with
// the repository in place of the shop. The player (team A) buys from cards stocked at random
// for each match, at most kRepoCardsPerPrice for each price 1 to 4 and never more than the
// catalogue has kinds of that price; the computer plays team B.
#include <array>

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace fivelanes {

inline constexpr int kRepoCardsPerPrice = 3;
// Repository panel geometry in screen pixels: two rows of two price groups.
inline constexpr float kRepoPanelWidth = 1500;
inline constexpr float kRepoPanelHeight = 500;

void BuildRandomGameScene(engine::Scene& scene);

// "RepoCanvas" with the round label "RepoRound/Text" and the repository object "Repo"
// (RepoManager) holding the open button "RepoButton" with the coin labels "PlayerCoins/Text" and
// "AICoins/Text", the putter "HorsePutter", the sliding panel "Panel" with the groups "Price 1"
// to "Price 4" of cards, and the two sounds.
engine::Transform* BuildRepoCanvas();

// How many cards the layout gives each price (index 0 is price 1), from the loaded catalogue.
std::array<int, 4> RepoCardCounts();

}  // namespace fivelanes
