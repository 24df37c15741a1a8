/*
 * Checks that a player's score grows by one for each game frame in which the player is active and
 * stands still while the player is out. The frames are run through the whole game's Update and not
 * the component's own.
 */
#include "gameplay/ScoreComponent.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <memory>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "world/GameObjectFactory.h"

namespace {
const float kFrame = 1.f / 60.f;
}

TEST(ScoreComponent, CountsTheFramesItsPlayerIsInPlayAndKeepsTheCountWhileOut) {
    UsePrivateDisplay();
    ScriptedKeyboard keyboard;
    TestGame loop;
    GameObjectFactory().CreatePlayer({100.f, 100.f}, {64.f, 64.f}, 0, 500.f, 1, std::make_shared<sf::Sprite>());
    const auto player = GameObjectManager::Instance()->players.front();
    const auto score = player->GetComponent<ScoreComponent>();
    ASSERT_EQ(score->score, 0);

    player->active = true;
    for (int frame = 0; frame < 3; ++frame) {
        loop.game.Update(kFrame);
    }
    player->active = false;
    loop.game.Update(kFrame);
    loop.game.Update(kFrame);

    EXPECT_EQ(score->score, 3);

    // Reset brings the player back into play without clearing the score, so the next frame takes
    // it from 3 to 4.
    player->Reset();
    loop.game.Update(kFrame);
    EXPECT_EQ(score->score, 4);
}
