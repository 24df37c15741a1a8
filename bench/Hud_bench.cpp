// The HUD of four players in play over a window-sized picture as the round's
// clock runs: its shapes and lines kept while they show the same (the game's
// way) against built afresh every frame, in turn.

#include <benchmark/benchmark.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <memory>
#include <vector>

#include "SideBySide.h"
#include "assets/AssetManager.h"
#include "gameplay/RoundRecord.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "states/Hud.h"

namespace {

const int kPlayers = 4;
const float kFrameSeconds = 1.f / 60.f;
const unsigned int kWindowWidth = 1920;
const unsigned int kWindowHeight = 1080;

void BM_HudDrawSideBySide(benchmark::State& state) {
    std::vector<std::shared_ptr<GameObject>> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
        players.back()->active = true;
    }
    RoundRecord round;
    round.Start(players);
    const auto font = std::make_shared<sf::Font>();
    if (!font->loadFromFile(AssetManager::Instance()->fontPath)) {
        state.SkipWithError("no font");
        return;
    }
    sf::RenderTexture target;
    if (!target.create(kWindowWidth, kWindowHeight)) {
        state.SkipWithError("no picture to draw on");
        return;
    }
    const bool deflectBars = true;
    const Hud kept(round, font, deflectBars);
    CompareSideBySide(
        state, [&] { kept.draw(target); }, [&] { Hud(round, font, deflectBars).draw(target); },
        [&] {
            round.Advance(kFrameSeconds);
            target.display();
        });
}

}  // namespace

BENCHMARK(BM_HudDrawSideBySide)->Unit(benchmark::kMicrosecond);
