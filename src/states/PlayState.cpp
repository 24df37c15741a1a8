/*
 * Runs a play from its first round until it hands over to the menu. Init settles the seed and
 * starts the first round; from then on Update drives either a single round or a match, which says
 * when the next round begins. The round record advances time and reports hits, while the active
 * flags of the game objects tell who is still in. Update does not look at paused or padWait
 * itself, so its caller has to hold it back while play is halted.
 */
#include "states/PlayState.h"

#include "assets/AssetManager.h"
#include "audio/SoundEffects.h"
#include "core/Debug.h"
#include "core/RandomSource.h"
#include "core/SettingsManager.h"
#include "gameplay/BestTimes.h"
#include "gameplay/Deflector.h"
#include "gameplay/HitBurst.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnerController.h"
#include "gui/GuiManager.h"
#include "input/GamePads.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "rendering/PlayerColours.h"
#include "states/Hud.h"
#include "states/MatchBanner.h"
#include "states/PauseOverlay.h"
#include "world/World.h"

namespace {

// The players this round starts with: those the number of players lets play.
std::vector<std::shared_ptr<GameObject>> PlayersInPlay() {
    std::vector<std::shared_ptr<GameObject>> inPlay;
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        if (player->active) {
            inPlay.push_back(player);
        }
    }
    return inPlay;
}

// Whether a player of the level, still in the round or out of it, plays on the pad.
bool SomePlayerOn(int pad) {
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        // Pad() is empty for a player on keys, and an empty optional equals no pad number, not
        // even 0.
        if (controller && controller->Pad() == pad) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool PlayState::Init() {
    soloBest.reset();
    const unsigned int roundsToWin = SettingsManager::Instance()->roundsToWin;
    // A target of 0 or 1 is played as a single round with no match around it; from 2 on, a match
    // counts the wins.
    inMatch = roundsToWin >= 2;
    seed = nextSeed ? *nextSeed : RandomSource::FreshSeed();
    // A seed handed in serves one play only; the one after it draws a fresh seed unless another is
    // set.
    nextSeed.reset();
    // Set before StartRound, which may derive the round's seed from this number.
    roundNumber = 0;
    StartRound();
    if (inMatch) {
        std::vector<int> playerIds;
        for (const RoundRecord::Entry& entry : round.entries) {
            playerIds.push_back(entry.playerId);
        }
        // The match can start only after the first round has, since the ids come from the entries
        // of the players who really take part.
        match.Start(static_cast<int>(roundsToWin), playerIds);
        ShowPoints();
    }
    if (whenBegun) {
        // Called last, so the listener finds the seed, the round and the match ready.
        whenBegun();
    }
    return true;
}

void PlayState::Exit() {
    if (whenLeft) {
        whenLeft();
    }
}

void PlayState::StartRound() {
    const auto& objects = GameObjectManager::Instance()->gameObjects;
    // Everything goes off first, so nothing left on by another screen or the last round carries
    // over into this one.
    for (const auto& object : objects) {
        object->active = false;
    }
    // Bullets stay off until a spawner fires them.
    for (const auto& object : objects) {
        // Both bits are kept by the mask, so an object tagged Level and Bullet differs from Level
        // alone and is passed over, as is one without the Level tag.
        if ((object->tags & (ObjectTag::Level | ObjectTag::Bullet)) == ObjectTag::Level) {
            object->Reset();
        }
    }
    for (const auto& player : GameObjectManager::Instance()->players) {
        if (const auto deflector = player->GetComponent<Deflector>()) {
            deflector->Clear();
        }
    }
    if (SettingsManager::Instance()->fixedStep) {
        BeginAsRecorded();
    }
    // Benching comes after the resets and before round.Start: PlayersInPlay takes only active
    // players, so a benched one gets no entry in the round.
    BenchExtraPlayers();
    TakeDirectionsFromHeldKeys();
    // Gathered in the first round that finds any and kept for the later ones.
    if (bursts.empty()) {
        for (const auto& object : objects) {
            if (auto burst = object->GetComponent<HitBurst>()) {
                bursts.push_back(burst);
            }
        }
    }
    paused = false;
    round.Start(PlayersInPlay());
    ShowHud();
    // Cleared so that WatchPads judges afresh, and logs again if a pad is missing as this round
    // starts.
    padWait.reset();
    WatchPads();
}

// Everything a round's play depends on starts from the round's seed alone:
// the bullets wait in the pool from its first, at rest, and the turrets'
// clocks are drawn afresh; left as the last round left them, a replay could
// not begin where the recording did.
void PlayState::BeginAsRecorded() {
    // The first round is seeded from the play's seed and 0, the next from the seed and 1, so the
    // same play seed brings the same rounds in the same order.
    RandomSource::Simulation()->Seed(RandomSource::Derived(seed, roundNumber++));
    GameObjectManager* objects = GameObjectManager::Instance();
    for (const auto& bullet : objects->bullets) {
        bullet->Reset();
        // Switched off after Reset, so the bullet ends up off whatever Reset does to the flag.
        bullet->active = false;
    }
    objects->nextBullet = 0;
    for (const auto& player : objects->players) {
        if (const auto controller = player->GetComponent<PlayerController>()) {
            controller->ForgetInput();
        }
    }
    for (const auto& object : objects->gameObjects) {
        if (const auto spawner = object->GetComponent<SpawnerController>()) {
            spawner->Restart();
        }
    }
}

void PlayState::BenchExtraPlayers() const {
    if (!playerLimit) {
        return;
    }
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        // Ids count from 0, so a limit of 2 keeps players 0 and 1 and benches those from 2 up.
        if (controller && static_cast<unsigned int>(controller->playerId) >= *playerLimit) {
            player->active = false;
        }
    }
}

void PlayState::ShowHud() {
    auto& gui = GuiManager::Instance()->gui;
    if (!gui) {
        return;
    }
    // The widgets are built anew for each round, as the HUD is handed its pips and best time when
    // it is made.
    gui->removeAllWidgets();
    const auto font = AssetManager::Instance()->font;
    const unsigned int pips = inMatch ? SettingsManager::Instance()->roundsToWin : 0;
    // A best time is looked up only for a lone player. This counts the round's entries, so
    // round.Start must have run before.
    const std::optional<float> best =
        round.entries.size() == 1 ? BestTimes::Instance()->Best(World::Instance()->MapName()) : std::nullopt;
    gui->add(std::make_shared<Hud>(round, font, SettingsManager::Instance()->deflect, pips, best));
    if (inMatch) {
        gui->add(std::make_shared<MatchBanner>(match, font));
    }
    gui->add(std::make_shared<PauseOverlay>(*this, font));
}

void PlayState::Update(float deltaTime) {
    if (inMatch) {
        UpdateMatch(deltaTime);
    } else {
        UpdateRound(deltaTime);
    }
}

void PlayState::UpdateMatch(float deltaTime) {
    // A frozen match holds back the round but not itself: match.Advance below still gets the time,
    // so that its countdown can run out.
    if (!match.Frozen()) {
        for (const auto& player : round.Advance(deltaTime)) {
            ShowHit(*player);
        }
    }
    // Taken before Advance, which can change the phase, so the result is logged once, on the step
    // from Playing to Intermission.
    const bool wasPlaying = match.phase == Match::Phase::Playing;
    const Match::Next next = match.Advance(deltaTime, round);
    if (wasPlaying && match.phase == Match::Phase::Intermission) {
        Debug::Log<PlayState>(MatchBanner::Text(match), LogLevel::Info);
    }
    switch (next) {
    case Match::Next::NextRound:
        StartRound();
        // Comes after StartRound, as round.Start sets up the entries that the points are written
        // to.
        ShowPoints();
        break;
    case Match::Next::Finish:
        RecordSoloTime();
        LeaveForMenu();
        break;
    case Match::Next::Carry:
        ShowPoints();
        break;
    }
}

void PlayState::ShowPoints() {
    // The match keeps the points while the HUD is given the round, so they are copied over and
    // have to be copied again after each change.
    for (RoundRecord::Entry& entry : round.entries) {
        entry.points = match.PointsOf(entry.playerId);
    }
}

bool PlayState::Frozen() const {
    return inMatch && match.Frozen();
}

const Match* PlayState::FinishedMatch() const {
    // Null outside a match, while one is running and for a match of one player, which
    // ShowsRoundResult covers instead. The pointer is to a member, so it is good only as long as
    // this state lives.
    return inMatch && match.phase == Match::Phase::Over && !match.Solo() ? &match : nullptr;
}

bool PlayState::ShowsRoundResult() const {
    return inMatch ? match.phase == Match::Phase::Over && match.Solo() : round.Over();
}

void PlayState::UpdateRound(float deltaTime) {
    for (const auto& player : round.Advance(deltaTime)) {
        ShowHit(*player);
    }
    // One active player is enough to clear the flag and end the loop, so it stays true only if
    // each of them is out. An empty list leaves the flag as it was.
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        if (player->active) {
            gameOver = false;
            break;
        }
        gameOver = true;
    }
    if (gameOver) {
        // Recorded before leaving, so that the menu callback can already read soloBest.
        RecordSoloTime();
        LeaveForMenu();
    }
}

void PlayState::LeaveForMenu() const {
    if (toMenu) {
        toMenu();
    }
}

void PlayState::RecordSoloTime() {
    if (round.entries.size() != 1 || !round.Over()) {
        return;
    }
    BestTimes* times = BestTimes::Instance();
    const std::string& map = World::Instance()->MapName();
    // Offered before Best is asked, so a record set by this play is the one that comes back, with
    // setNow telling it from an older one.
    const bool setNow = times->Offer(map, round.entries.front().seconds);
    if (const auto best = times->Best(map)) {
        soloBest = BestTimes::Record{*best, setNow};
    }
}

void PlayState::ShowHit(const GameObject& player) {
    SoundEffects::Instance()->Play("Hit");
    // Besides having nothing to show, an empty list would make the remainder below a division by
    // zero.
    if (bursts.empty()) {
        return;
    }
    const auto controller = player.GetComponent<PlayerController>();
    bursts[nextBurst]->Start(CircleCollisionComponent::CentreOf(player),
                             PlayerColour(controller ? controller->playerId : -1));
    // The bursts take turns: with 3 of them the index runs 0, 1, 2, 0, and a fourth hit starts the
    // first one again even if it is still showing.
    nextBurst = (nextBurst + 1) % bursts.size();
}

std::optional<PlayState::PadWait> PlayState::PlayerWithoutPad() const {
    // Gives the first player found whose pad is gone. Players out of the round are not waited for,
    // and if two pads are missing, the second is named once the first is settled.
    for (const auto& player : PlayersInPlay()) {
        const auto controller = player->GetComponent<PlayerController>();
        if (!controller) {
            continue;
        }
        const auto pad = controller->Pad();
        if (pad && !GamePads::Instance()->Connected(*pad)) {
            return PadWait{controller->playerId, *pad};
        }
    }
    return std::nullopt;
}

void PlayState::WatchPads() {
    const auto waiting = PlayerWithoutPad();
    // Logs only when the wait begins or ends, so calling this again while the same pad is missing
    // adds no lines.
    if (waiting && !padWait) {
        Debug::Log<PlayState>("Pad " + std::to_string(waiting->pad + 1) + " is missing: Player " +
                                  std::to_string(waiting->player + 1) + " waits",
                              LogLevel::Info);
    } else if (!waiting && padWait) {
        Debug::Log<PlayState>("Every player has their pad: play goes on", LogLevel::Info);
        TakeDirectionsFromHeldKeys();
    }
    padWait = waiting;
}

void PlayState::ReadPadButtons() {
    const GamePads& pads = *GamePads::Instance();
    for (int pad = 0; pad < GamePads::kMaxPads; ++pad) {
        // Only pads that players are set to use may pause or leave. A player already out of the
        // round still counts, and so can go on using these buttons.
        if (!SomePlayerOn(pad)) {
            continue;
        }
        if (pads.Pressed(pad, PadButton::Start)) {
            TogglePause();
        }
        if (pads.Pressed(pad, PadButton::Back)) {
            LeaveForMenu();
            // The callback may have switched screens, so no other pad is read for this play.
            return;
        }
    }
}

void PlayState::GiveKeysToWaitingPlayer() {
    if (!padWait) {
        return;
    }
    // For this run only: the saved setting still names the pad for the next.
    SettingsManager::Instance()->devices.at(static_cast<std::size_t>(padWait->player)) = PlayerDevice();
    Debug::Log<PlayState>("Player " + std::to_string(padWait->player + 1) + " plays on keys", LogLevel::Info);
    // Checked again at once, so the wait either ends within this call or passes to another player
    // whose pad is missing.
    WatchPads();
}

void PlayState::TogglePause() {
    paused = !paused;
    if (!paused) {
        TakeDirectionsFromHeldKeys();
    }
    Debug::Log<PlayState>(paused ? "Paused" : "Resumed", LogLevel::Info);
}

// Keys let go in the menu or during the pause were not heard by the players,
// who would otherwise run on by themselves.
void PlayState::TakeDirectionsFromHeldKeys() const {
    // Steered by the ticks, the players take their direction from the next one.
    if (SettingsManager::Instance()->fixedStep) {
        return;
    }
    for (const auto& player : GameObjectManager::Instance()->players) {
        if (const auto controller = player->GetComponent<PlayerController>()) {
            controller->TakeDirectionFromHeldKeys();
        }
    }
}
