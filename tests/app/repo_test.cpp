// The random-mode repository in its scene: the random stock, the player's purchases and undo
// through clicks, the warning that names the Player, the turn order, and the computer's nested
// turns after the player's last purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "app/RandomGameScene.h"
#include "battle/HorseFactory.h"
#include "repo_fixture.h"

namespace {

using repo_test::RandomMatch;
using Shop::Repo::RepoItem;

// Lists the kinds on the panel by price from 1 to 4, in card order within a price. Two matches
// with the same kinds in a different order therefore count as different stocks.
std::vector<EHorse> Stock(RandomMatch& m) {
    std::vector<EHorse> out;
    for (int p = 1; p <= 4; ++p)
        for (RepoItem* c : m.Cards(p)) out.push_back(c->type);
    return out;
}

// A lane is free for a team when its road holds no horse of that team. The other team's horse in
// the same lane does not matter.
bool IsFree(RandomMatch& m, int lane, Team team) {
    return !m.roads->GetRoad(lane)->GetHorse(team);
}

// Checks the stock of six seeded matches against the factory's own catalogue. Within a match the
// kinds of a price must not repeat, and across the matches at least two stocks must differ.
TEST(Repo, StocksEachPriceWithDifferentKindsOfThatPriceAndVariesPerMatch) {
    std::set<std::vector<EHorse>> stocks;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RandomMatch m(seed);
        auto* factory = m.repo->_horseFactory.get();
        // The counts are indexed from 0 while prices start at 1, hence p - 1 below.
        std::array<int, 4> counts = fivelanes::RepoCardCounts();
        for (int p = 1; p <= 4; ++p) {
            auto kinds = factory->GetHorsesByPrice(p);
            auto cards = m.Cards(p);
            EXPECT_EQ(static_cast<int>(cards.size()), counts[static_cast<std::size_t>(p - 1)]);
            // A price with fewer kinds than kRepoCardsPerPrice gets one card per kind. This ties
            // the scene's card counts to the catalogue, so a change to either shows up here.
            EXPECT_EQ(cards.size(),
                      std::min<std::size_t>(fivelanes::kRepoCardsPerPrice, kinds.size()));
            std::set<EHorse> shown;
            for (RepoItem* c : cards) {
                EXPECT_EQ(c->price, p);
                EXPECT_NE(std::find(kinds.begin(), kinds.end(), c->type), kinds.end());
                EXPECT_EQ(c->damageText->text(), std::to_string(factory->GetHorseDamage(c->type)));
                shown.insert(c->type);
            }
            // The set drops duplicates, so the sizes match only when each card shows a kind of its
            // own.
            EXPECT_EQ(shown.size(), cards.size()) << "price " << p << " repeats a kind";
        }
        stocks.insert(Stock(m));
    }
    // Six equal stocks would collapse into a single entry of the set.
    EXPECT_GT(stocks.size(), 1u) << "six matches all drew the same stock";
}

TEST(Repo, MoreCardsThanKindsHidesTheExtraCardsAndAnEmptyListDrawsNothing) {
    RandomMatch m;
    auto* factory = m.repo->_horseFactory.get();
    // With two cards more than there are kinds of price 4, exactly two cards must be left without
    // a kind.
    std::size_t kinds4 = factory->GetHorsesByPrice(4).size();
    std::vector<engine::Ref<RepoItem>> cards;
    for (std::size_t i = 0; i < kinds4 + 2; ++i)
        cards.push_back(engine::GameObject::Create("Extra")->AddComponent<RepoItem>());
    // Replaces the scene's stock with an empty list for price 1 and the oversized list for price
    // 4. The log is cleared next, so that only the explicit RandomInitRepo call is counted.
    m.repo->items = {{1, {}}, {4, cards}};
    m.runner.log().entries.clear();
    m.repo->RandomInitRepo();

    std::set<EHorse> shown;
    int hidden = 0;
    for (auto& c : cards) {
        if (c->gameObject()->activeSelf())
            shown.insert(c->type);
        else
            ++hidden;
    }
    EXPECT_EQ(shown.size(), kinds4);
    EXPECT_EQ(hidden, 2);
    // The total is exactly two, which also shows that the empty price 1 list logged nothing.
    EXPECT_EQ(m.runner.log().entries.size(), 2u) << "one warning per card without a kind";
}

TEST(Repo, TheSameCardBuysAgainInALaterTurnWithoutASuccessLine) {
    RandomMatch m;
    RepoItem* card = m.Cards(1).front();
    m.runner.log().entries.clear();

    // Placing the horse passes the turn, and the computer buys and places before the click
    // returns. One Buy therefore plays a full round: A and B both move in round 1, and the counter
    // already reads 2 afterwards.
    m.Buy(card, 1);
    EXPECT_EQ(m.repo->playerPuts, 1);
    EXPECT_EQ(m.computer().ownHorses.size(), 1u) << "the computer answered inside the placement";
    EXPECT_EQ(m.repo->CurRound(), 2);
    m.Buy(card, 2);

    EXPECT_EQ(m.repo->playerPuts, 2);
    // The card costs 1, so two purchases take the player from 10 coins to 8.
    EXPECT_EQ(m.player().Coins(), 10 - 2 * card->price);
    EXPECT_EQ(m.player().ownHorses.size(), 0u) << "the player's purchases are counted, not listed";
    for (int lane : {1, 2}) {
        Horse* h = m.roads->GetRoad(lane)->GetHorse(Team::A);
        ASSERT_TRUE(h) << "lane " << lane;
        EXPECT_EQ(h->type, card->type);
    }
    EXPECT_EQ(m.computer().ownHorses.size(), 2u);
    // Only the computer's purchases are logged as successes.
    std::size_t successes = 0;
    // 成功 is the word for success in the purchase lines. Two hits match the computer's two horses,
    // so the player's two purchases added none.
    for (const auto& e : m.runner.log().entries)
        if (e.text.find("成功") != std::string::npos) ++successes;
    EXPECT_EQ(successes, 2u);
    EXPECT_EQ(m.repo->buy->playCount(), 2) << "the computer buys without a sound";
}

// Follows one purchase up to the point where the horse is held but not placed, then takes it back.
// Coins, purchase count, button picture and lanes must all return to their state before the pick.
TEST(Repo, UndoRestoresCoinsPutsAndTheDeckButton) {
    RandomMatch m;
    RepoItem* card = m.Cards(2).front();
    m.Open();
    m.Pick(card);
    ASSERT_TRUE(m.Held());
    // The price is taken at the pick, not at the placement: 10 - 2 = 8. The purchase count rises
    // at the same moment, so the undo has to revert both.
    EXPECT_EQ(m.player().Coins(), 8);
    EXPECT_EQ(m.repo->playerPuts, 1);
    EXPECT_TRUE(m.repo->InCancelMode());
    auto* image = m.repo->openButton->GetComponent<engine::Image>();
    EXPECT_EQ(image->texture, m.repo->cancelButtonTex);
    m.runner.Frames(15);  // the panel has slid out

    // The open button doubles as the undo button while a horse is held, so this single click both
    // undoes the purchase and opens the panel.
    m.runner.Click(RandomMatch::Centre(m.repo->openButton.get()));
    EXPECT_EQ(m.player().Coins(), 10);
    EXPECT_EQ(m.repo->playerPuts, 0);
    EXPECT_FALSE(m.repo->InCancelMode());
    EXPECT_EQ(image->texture, m.repo->shopButtonTex);
    EXPECT_EQ(m.repo->shopButtonTex, engine::Resources::LoadTexture("deck"));
    EXPECT_EQ(m.Held(), nullptr);
    EXPECT_TRUE(m.repo->ifShow) << "the click opened the panel again";
    for (int lane = 1; lane <= 5; ++lane) EXPECT_TRUE(IsFree(m, lane, Team::A));
    EXPECT_EQ(m.computer().ownHorses.size(), 0u) << "the turn did not pass";
}

// Sees the panel at every physics step, before the slide routine takes its next step.
class SlideProbe : public engine::Behaviour {
  public:
    // Must be set before the next physics step, because FixedUpdate reads through it without a
    // null check.
    Shop::Repo::RepoManager* repo = nullptr;
    std::vector<float> ys;
    void FixedUpdate() override {
        // Samples only while a slide runs, so the number of entries is the number of physics steps
        // the slide took.
        if (repo->ifAnim) ys.push_back(repo->panelRect->anchoredPosition().y);
    }
};

// The first step is taken inside ShowShop itself, so the first sample is already one tenth of the
// way. With a height of 200 the samples run -180, -160 and so on up to 0. The tenth still counts
// as sliding, because the flag drops only after it has been seen.
TEST(Repo, EachSlideTakesTenPhysicsSteps) {
    RandomMatch m;
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<SlideProbe>();
    probe->repo = m.repo;
    const float h = m.repo->height;
    ASSERT_GT(h, 0);

    m.repo->ShowShop();
    m.runner.RunUntil([&] { return !m.repo->ifAnim; }, 60);
    ASSERT_EQ(probe->ys.size(), 10u);
    for (int i = 1; i <= 10; ++i)
        EXPECT_FLOAT_EQ(probe->ys[static_cast<std::size_t>(i - 1)],
                        h / 10 * static_cast<float>(i) - h);
    EXPECT_FLOAT_EQ(m.repo->panelRect->anchoredPosition().y, 0);

    // The probe keeps appending, so the samples of the slide in have to go before the slide out is
    // counted.
    probe->ys.clear();
    m.repo->HideShop();
    m.runner.RunUntil([&] { return !m.repo->ifAnim; }, 60);
    ASSERT_EQ(probe->ys.size(), 10u);
    EXPECT_FLOAT_EQ(probe->ys.front(), -(h / 10));
    EXPECT_FLOAT_EQ(m.repo->panelRect->anchoredPosition().y, -h);
}

TEST(Repo, TooFewCoinsWarnsNamingThePlayerAndChangesNothing) {
    RandomMatch m;
    RepoItem* card = m.Cards(3).front();
    // One coin against a price of 3 forces the refusal, and the warning must quote both numbers.
    m.player().SetCoins(1);
    m.Open();
    m.Pick(card);
    EXPECT_EQ(
        m.Count("购买" + std::string(ToText(card->type)) + "失败,Player所持有金币:1,目标价格:3"),
        1u);
    EXPECT_EQ(m.player().Coins(), 1);
    EXPECT_EQ(m.repo->playerPuts, 0);
    EXPECT_EQ(m.Held(), nullptr);
    EXPECT_TRUE(m.repo->ifShow) << "the panel stays open";
}

// The turn after a placement, with the computer switched off so that each raise is seen alone.
TEST(Repo, NextRoundPassesTheTurnAndCountsRounds) {
    // One position in the turn order. When raised is false, next and round hold the values that
    // must stay as they were, not those of a new turn.
    struct Case {
        const char* what;
        Team placed;
        bool playerCan, computerCan;
        bool raised;
        Team next;
        int round;
    };
    const Case cases[] = {
        {"A placed, both can buy", Team::A, true, true, true, Team::B, 2},
        {"B placed, both can buy", Team::B, true, true, true, Team::A, 3},
        {"A placed, the computer is done", Team::A, true, false, true, Team::A, 3},
        {"B placed, the player is done", Team::B, false, true, true, Team::B, 3},
        {"nobody can buy", Team::B, false, false, false, Team::B, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RandomMatch m;
        // An active computer would answer a raise for team B by buying, which calls for the next
        // turn inside this one and would add further raises.
        m.core->ai->SetEnabled(false);
        std::vector<std::pair<Team, int>> raises;
        auto* bus = Services::ServiceLocator::Get<Services::EventSystem>();
        bus->AddListener(
            Services::EEvent::OnNextRound,
            engine::Callback<Team, int>([&](Team t, int r) { raises.emplace_back(t, r); }));
        m.repo->_curTeam = c.placed;
        m.repo->SetCurRound(2);
        m.repo->playerPuts = c.playerCan ? 2 : 5;
        // The two sides are counted differently: the player by playerPuts, the computer by the
        // length of its horse list. Five means done for either, and two leaves room to buy.
        m.computer().ownHorses.assign(c.computerCan ? 2 : 5, EHorse::荒原豚);
        m.runner.log().entries.clear();

        // Starting from round 2, only a pass from A to B stays in the same round. A turn that
        // returns to A, or that goes to the same side again, makes it round 3.
        m.repo->NextRound();
        if (c.raised) {
            EXPECT_EQ(raises, (std::vector<std::pair<Team, int>>{{c.next, c.round}}));
            EXPECT_EQ(m.repo->roundText->text(), std::to_string(c.round) + "/5");
        } else {
            // With nobody left to buy, no event goes out, the round display is hidden, and the
            // team and round keep their values.
            EXPECT_TRUE(raises.empty());
            EXPECT_EQ(m.Count("FightReady"), 1u);
            EXPECT_FALSE(m.repo->roundText->transform()->parent()->gameObject()->activeSelf());
        }
        EXPECT_EQ(m.repo->_curTeam, c.next);
        EXPECT_EQ(m.repo->CurRound(), c.round);
    }
}

TEST(Repo, AfterThePlayersFifthPurchaseTheComputerBuysOnInsideThatPlacement) {
    RandomMatch m(5);
    std::vector<std::pair<Team, int>> raises;
    auto* bus = Services::ServiceLocator::Get<Services::EventSystem>();
    bus->AddListener(Services::EEvent::OnNextRound, engine::Callback<Team, int>([&](Team t, int r) {
                         raises.emplace_back(t, r);
                     }));
    m.repo->playerPuts = 4;  // four purchases already made; this one is the fifth
    RepoItem* card = m.Cards(1).front();

    // The computer's turns all run inside this one call: each of its placements finds the player
    // done and hands the turn straight back to it.
    m.Buy(card, 3);
    EXPECT_EQ(m.repo->playerPuts, 5);
    EXPECT_GT(m.player().Coins(), 0) << "the turns end with coins left";
    PlayerInfo& ai = m.computer();
    // The computer stops at five horses or when its coins run out, whichever comes first. The seed
    // decides which, so both ends are accepted.
    EXPECT_TRUE(ai.ownHorses.size() == 5 || ai.Coins() == 0);
    ASSERT_FALSE(raises.empty());
    // This listener was added after the computer's, so it hears the nested raises innermost
    // first; what counts is that each computer turn is a round of its own.
    std::sort(raises.begin(), raises.end(), [](auto& x, auto& y) { return x.second < y.second; });
    // The match is still in round 1 when the player places, so the first raise carries round 1.
    // Each further computer turn adds one, giving 1, 2, 3 and so on without gaps.
    for (std::size_t i = 0; i < raises.size(); ++i) {
        EXPECT_EQ(raises[i].first, Team::B);
        EXPECT_EQ(raises[i].second, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(raises.size(), ai.ownHorses.size());
    // NextRound runs once per placement, nested several deep, yet the ready line may come only
    // from the innermost call, where neither side can buy.
    EXPECT_EQ(m.Count("FightReady"), 1u);
    EXPECT_TRUE(m.core->startButton->gameObject()->activeSelf());

    // The player's turns are over: a card buys nothing.
    int coins = m.player().Coins();
    m.Open();
    m.Pick(card);
    EXPECT_EQ(m.player().Coins(), coins);
    EXPECT_EQ(m.Held(), nullptr);
}

}  // namespace
