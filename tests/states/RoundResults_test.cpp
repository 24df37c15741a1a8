/*
 * Checks how a finished round is reported: the headline, the line for each player, the best time,
 * the drawn panel, and how long the menu keeps that panel. FinishedRound plays frame counts
 * through a RoundRecord, and the text and drawing tests hand the result to RoundResults. The
 * drawing tests render to a Canvas and read the pixels back. The MenuAfterARound tests go through
 * the shared GameStateManager instead: they switch players inactive, update the current state, and
 * then search the GUI for RoundResults widgets.
 */
#include "states/RoundResults.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "gameplay/RoundRecord.h"
#include "gui/GuiManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "rendering/PlayerColours.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/Canvas.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"

namespace {

const float kFrame = 1.f / 60.f;
const sf::Color kMenuPicture(30, 90, 160);

// A finished round: the players lasted these many frames each.
RoundRecord FinishedRound(const std::vector<int>& frames) {
    std::vector<std::shared_ptr<GameObject>> players;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        players.push_back(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
        players.back()->active = true;
    }
    RoundRecord round;
    round.Start(players);
    // The loop has no limit of its own and ends only when the record says the round is over, so
    // each count must be zero or more; a negative one would never match a frame and its player
    // would stay active.
    for (int frame = 0;; ++frame) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            // Players drop out before Advance, so a count of 10 means ten active steps (frames 0
            // to 9) and out on the eleventh. Equal counts drop out in the same step, which is how
            // a tie arises.
            if (frames[i] == frame) players[i]->active = false;
        }
        round.Advance(kFrame);
        if (round.Over()) return round;
    }
}

struct HeadlineCase {
    std::vector<int> frames;
    std::string headline;
};

class MenuAfterARound : public ::testing::Test {
protected:
    // The display must exist before the menu is prepared, and the players must be in the
    // GameObjectManager before the play state is entered. If entering fails, the ASSERT stops the
    // test body from running.
    void SetUp() override {
        UsePrivateDisplay();
        PrepareMainMenu();
        for (int i = 0; i < 2; ++i) {
            auto player = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
            GameObjectManager::Instance()->Add(player);
            players.push_back(player);
        }
        ASSERT_TRUE(states->Enter(Screen::kPlay));
    }

    // Finds the panels by type, not by widget name, so a second panel under another name would be
    // counted too. The pointers returned keep a panel readable even after the GUI lets go of it.
    std::vector<std::shared_ptr<RoundResults>> Results() const {
        std::vector<std::shared_ptr<RoundResults>> results;
        for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
            if (auto shown = std::dynamic_pointer_cast<RoundResults>(widget)) results.push_back(shown);
        }
        return results;
    }

    GameStateManager* states = GameStateManager::Instance();
    // Shared with the GameObjectManager, so clearing active here is what the play state sees on
    // its next Update.
    std::vector<std::shared_ptr<GameObject>> players;
};

}  // namespace

TEST(RoundResults, TheHeadlineNamesTheWinnerOrThePlayersWhoTie) {
    const std::vector<HeadlineCase> cases = {
        {{10}, "Player 1 wins"},
        {{10, 30}, "Player 2 wins"},
        {{30, 30, 5}, "Players 1 and 2 tie"},
        {{7, 7, 7, 7}, "Players 1, 2, 3 and 4 tie"},
    };
    for (const auto& round : cases) {
        EXPECT_EQ(RoundResults::Headline(FinishedRound(round.frames)), round.headline);
    }
}

TEST(RoundResults, EachLineGivesThePlayersTimeAndWithDeflectOnItsTakedowns) {
    RoundRecord round = FinishedRound({60, 120, 90, 30});
    // Takedowns are set by hand because FinishedRound only plays out time. The values 0, 1 and 2
    // cover the singular "1 takedown" as well as both plurals.
    round.entries[1].takedowns = 1;
    round.entries[3].takedowns = 2;
    const std::vector<std::string> plain = {"Player 1:  1.0 s", "Player 2:  2.0 s", "Player 3:  1.5 s",
                                            "Player 4:  0.5 s"};
    const std::vector<std::string> withTakedowns = {"Player 1:  1.0 s, 0 takedowns", "Player 2:  2.0 s, 1 takedown",
                                                    "Player 3:  1.5 s, 0 takedowns",
                                                    "Player 4:  0.5 s, 2 takedowns"};
    for (std::size_t i = 0; i < round.entries.size(); ++i) {
        EXPECT_EQ(RoundResults::EntryLine(round.entries[i], false), plain[i]);
        EXPECT_EQ(RoundResults::EntryLine(round.entries[i], true), withTakedowns[i]);
    }
}

TEST(RoundResults, TheWinnersNameIsDrawnInTheWinnersColourAndEveryPlayersLineInTheirs) {
    UsePrivateDisplay();
    auto font = std::make_shared<sf::Font>();
    // Stop here if the font is missing; otherwise the pixel counts below would fail with a
    // misleading message.
    ASSERT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    const RoundResults results(FinishedRound({40, 90, 60}), font);
    Canvas canvas(1920, 1080, kMenuPicture);

    results.draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    // Headline "Player 2 wins" in the panel's top band, then one line per player.
    const auto left = static_cast<unsigned int>(RoundResults::kPanelLeft);
    const auto top = static_cast<unsigned int>(RoundResults::kPanelTop);
    const auto width = static_cast<unsigned int>(RoundResults::kPanelWidth);
    // The first 90 rows hold the headline and the 240 after them the players' lines. The split
    // matters because player 2's colour is expected in both places and must be counted separately.
    const unsigned int headlineBand = top + 90;
    int winnerPixels = 0;
    std::vector<int> linePixels(3, 0);
    for (unsigned int y = top; y < top + 330; ++y) {
        for (unsigned int x = left; x < left + width; ++x) {
            const sf::Color pixel = picture.getPixel(x, y);
            for (int player = 0; player < 3; ++player) {
                // Only exact matches count, so the blended pixels at the edges of letters are left
                // out, and the totals are compared with low minimums rather than exact numbers.
                if (pixel != PlayerColour(player)) {
                    continue;
                }
                if (y >= headlineBand) {
                    ++linePixels[static_cast<std::size_t>(player)];
                } else if (player == 1) {
                    ++winnerPixels;
                }
            }
        }
    }
    EXPECT_GT(winnerPixels, 100) << "the headline in player 2's blue";
    for (int player = 0; player < 3; ++player) {
        EXPECT_GT(linePixels[static_cast<std::size_t>(player)], 50) << "player " << player + 1 << "'s line";
    }
    EXPECT_EQ(picture.getPixel(100, 100), kMenuPicture) << "the panel covers only its own place";
}

TEST(RoundResults, NothingBehindItShowsThroughBetweenItsLines) {
    UsePrivateDisplay();
    auto font = std::make_shared<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    const RoundResults results(FinishedRound({40, 90, 60}), font);
    // Draws the same panel on a plain background. Any pixel that is even partly transparent mixes
    // in some of what lies behind it, so it comes out differently over black than over white.
    const auto over = [&](sf::Color background) {
        Canvas canvas(1920, 1080, background);
        results.draw(canvas.target());
        return canvas.Snapshot();
    };
    const sf::Image overBlack = over(sf::Color::Black);
    const sf::Image overWhite = over(sf::Color::White);

    // The panel's left column and the rows of its three lines, gaps included.
    int differing = 0;
    const auto left = static_cast<unsigned int>(RoundResults::kPanelLeft);
    const auto top = static_cast<unsigned int>(RoundResults::kPanelTop);
    for (unsigned int y = top; y < top + 200; ++y) {
        for (unsigned int x = left; x < left + static_cast<unsigned int>(RoundResults::kPanelWidth); ++x) {
            differing += overBlack.getPixel(x, y) != overWhite.getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "what lies behind the panel shows through it";
}

TEST_F(MenuAfterARound, TheMenuShowsTheWinnerUntilTheNextRoundStarts) {
    // Player 1 is out before the first Update and player 2 before the second, so player 2 has
    // lasted exactly one frame when the round ends. That is why its seconds can be compared with
    // kFrame without a tolerance.
    players[0]->active = false;
    states->currentState->Update(kFrame);
    players[1]->active = false;
    states->currentState->Update(kFrame);

    ASSERT_EQ(states->GetCurrentStateName(), "MainMenuState");
    const auto results = Results();
    // Must be fatal, since results[0] is read next.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(RoundResults::Headline(results[0]->round), "Player 2 wins");
    EXPECT_EQ(results[0]->round.entries[1].seconds, kFrame);

    states->SwitchState("CreditsState");
    states->SwitchState("MainMenuState");
    EXPECT_EQ(Results().size(), 1u) << "still shown on coming back from the credits";

    // Entering play is what drops the old result. No player goes out this time, so the return to
    // the menu has no finished round to show.
    states->SwitchState("PlayState");
    states->SwitchState("MainMenuState");
    EXPECT_TRUE(Results().empty()) << "the next round was left with Space";
}

TEST_F(MenuAfterARound, ARoundLeftWithSpaceShowsNoResult) {
    // One of two players is out and the other still active, so the round is not over when the menu
    // is entered.
    players[0]->active = false;
    states->currentState->Update(kFrame);

    states->SwitchState("MainMenuState");

    EXPECT_TRUE(Results().empty());
}

TEST(RoundResults, ALonePlayersResultEndsWithTheMapsBestAndSaysWhenTheRoundSetIt) {
    RoundRecord round;
    round.entries.push_back({std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player), 0, 12.34f,
                             true});
    EXPECT_EQ(RoundResults::BestLine({42.125f, false}), "best 42.1 s");
    EXPECT_EQ(RoundResults::BestLine({12.34f, true}), "New best: 12.3 s");

    // No font is needed, as only the text and colours of the lines are read and nothing is drawn.
    // The best comes last, after the player's line.
    const RoundResults withBest(round, nullptr, false, BestTimes::Record{12.34f, true});
    ASSERT_EQ(withBest.lines.size(), 2u);
    EXPECT_EQ(withBest.lines[0].text, "Player 1:  12.3 s");
    EXPECT_EQ(withBest.lines[1].text, "New best: 12.3 s");
    const RoundResults oldBest(round, nullptr, false, BestTimes::Record{42.f, false});
    EXPECT_NE(oldBest.lines[1].colour, withBest.lines[1].colour) << "a new best stands out";
    EXPECT_EQ(RoundResults(round, nullptr).lines.size(), 1u) << "no best given, no line";
}
