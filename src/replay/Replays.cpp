/*
 * Records a fixed-step play as its players' inputs, tick by tick, and plays one back by handing
 * the same inputs to the same controllers. Whether `playback` holds a value decides between the
 * two, and the hooks, BeginTick, Steer and the key handling all go by it. In a tick BeginTick must
 * come before Steer, as it brings `inputs` up to the tick that Steer then hands out and counts.
 * Leaving play ends either mode, and both take StateHash there, so the recorded and the replayed
 * state can be compared.
 */
#include "replay/Replays.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <zlib.h>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/FixedStep.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "rendering/TextDrawing.h"
#include "replay/ReplayShelf.h"
#include "replay/StateHash.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"

namespace {

const unsigned int kLineSize = 26;
const sf::Vector2f kLinePosition(960.f, 1040.f);
const sf::Color kLineColour(255, 255, 255, 220);

// Fills the text from its last digit back, four bits at a time, so small values keep their leading
// zeros: 0x1F gives fourteen zeros and then "1f".
std::string Hex(std::uint64_t value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int digit = 15; digit >= 0; --digit, value >>= 4) {
        text[static_cast<std::size_t>(digit)] = kDigits[value & 0xF];
    }
    return text;
}

std::string Basename(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

PlayState& Play() {
    return *GameStateManager::Instance()->playState;
}

}  // namespace

Replays::~Replays() {
    // Without Attach no hook was set, and the play state is not touched. The hooks capture `this`,
    // so left in place they would call into a destroyed object.
    if (!attached) {
        return;
    }
    Play().whenBegun = nullptr;
    Play().whenLeft = nullptr;
    GameStateManager::Instance()->mainMenuState->watchReplay = nullptr;
}

void Replays::Attach(std::string replaysFolder, std::string gameVersion) {
    folder = std::move(replaysFolder);
    version = std::move(gameVersion);
    Play().whenBegun = [this] { OnPlayBegun(); };
    Play().whenLeft = [this] { OnPlayLeft(); };
    attached = true;
}

// Reads the map in binary, so the checksum covers the file's exact bytes and even a changed line
// ending alters it. A file that cannot be opened reads as no bytes, with checksum 0.
void Replays::OnLevelBuilt(const std::string& mapPath) {
    std::ifstream in(mapPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mapName = Basename(mapPath);
    mapChecksum = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

void Replays::OnPlayBegun() {
    const SettingsManager& settings = *SettingsManager::Instance();
    // Only fixed ticks can be replayed, and a playback is not recorded again. Watch sets
    // `playback` before it enters play so that this test sees it.
    if (!settings.fixedStep || playback) {
        return;
    }
    GameStateManager::Instance()->mainMenuState->notice.clear();
    Replay header;
    header.version = version;
    header.mapName = mapName;
    header.mapChecksum = mapChecksum;
    // Limited to kMaxPlayers before the narrowing to a byte, as playback has just that many input
    // slots.
    header.players = static_cast<std::uint8_t>(std::min<std::size_t>(Play().round.entries.size(), Replay::kMaxPlayers));
    header.roundsToWin = static_cast<std::uint8_t>(settings.roundsToWin);
    header.deflect = settings.deflect;
    header.seed = Play().seed;
    recorder.Begin(header);
}

void Replays::OnPlayLeft() {
    if (playback) {
        FinishPlayback();
    } else if (recorder.Recording()) {
        Save(recorder.Finish(StateHash()));
    }
}

void Replays::Save(Replay replay) {
    std::string saved;
    std::string error;
    if (ReplayShelf(folder).Store(replay, std::time(nullptr), saved, error)) {
        Debug::Log<Replays>("Recorded the play in " + saved, LogLevel::Info);
        lastSaved = saved;
    } else {
        Debug::Log<Replays>("The play's replay was not saved: " + error, LogLevel::Warning);
    }
    // Kept even when the save failed, so the play can still be watched from the menu in this run.
    last = std::move(replay);
    GameStateManager::Instance()->mainMenuState->watchReplay = [this] {
        std::string why;
        if (last && !Watch(*last, why)) {
            GameStateManager::Instance()->mainMenuState->notice = "Cannot watch the replay: " + why;
        }
    };
}

bool Replays::WatchFile(const std::string& path, std::string& error) {
    Replay replay;
    if (!ReplayShelf::Load(path, replay, error)) {
        Debug::Log<Replays>(error, LogLevel::Error);
        return false;
    }
    return Watch(replay, error);
}

bool Replays::Watch(const Replay& replay, std::string& error) {
    SettingsManager& settings = *SettingsManager::Instance();
    // The checks run in order and the first reason found stands. Nothing is changed until all have
    // passed, so a refusal leaves the settings and the play state as they were.
    error = replay.Refusal(version, mapChecksum);
    if (error.empty() && !settings.fixedStep) {
        error = "replays play with the fixed step only (fixed_step = TRUE)";
    }
    // A level built for more players than the replay has will do, since playerLimit is lowered
    // below: a replay of 2 runs on 4, while one of 4 on 2 is refused.
    const std::size_t built = GameObjectManager::Instance()->players.size();
    if (error.empty() && built < replay.players) {
        error = "the replay has " + std::to_string(replay.players) + " players; this game was started for " +
                std::to_string(built);
    }
    if (!error.empty()) {
        Debug::Log<Replays>("Cannot watch the replay: " + error, LogLevel::Error);
        return false;
    }
    Playback watched;
    watched.replay = replay;
    watched.roundsToWin = settings.roundsToWin;
    watched.deflect = settings.deflect;
    watched.playerLimit = Play().playerLimit;
    settings.roundsToWin = replay.roundsToWin;
    settings.deflect = replay.deflect;
    Play().playerLimit = replay.players;
    Play().nextSeed = replay.seed;
    Play().replayed = true;
    playback = std::move(watched);
    Debug::Log<Replays>("Watching a replay of " + std::to_string(replay.ticks) + " ticks on " + replay.mapName,
                        LogLevel::Info);
    return GameStateManager::Instance()->Enter(Screen::kPlay);
}

int Replays::Speed() const {
    return playback ? playback->speed : 1;
}

bool Replays::Paused() const {
    return playback && playback->paused;
}

bool Replays::OnKeyPressed(sf::Keyboard::Key key) {
    if (!playback) {
        return false;
    }
    switch (key) {
    case sf::Keyboard::Escape:
        // Set before the switch, because leaving play leads to FinishPlayback, which reads it and
        // then clears `playback`. Nothing after the switch may use `playback`.
        playback->leftEarly = true;
        GameStateManager::Instance()->SwitchState(Screen::kMainMenu);
        break;
    case sf::Keyboard::Space:
        playback->paused = !playback->paused;
        break;
    case sf::Keyboard::Num1:
    case sf::Keyboard::Numpad1:
        playback->speed = 1;
        break;
    case sf::Keyboard::Num2:
    case sf::Keyboard::Numpad2:
        playback->speed = 2;
        break;
    case sf::Keyboard::Num4:
    case sf::Keyboard::Numpad4:
        playback->speed = 4;
        break;
    default:
        // The pause key is a setting and so cannot be a case label. Set to a key named above, it
        // does what that case does.
        if (key == SettingsManager::Instance()->pauseKey) {
            playback->paused = !playback->paused;
        }
        break;
    }
    return true;
}

bool Replays::BeginTick() {
    if (!playback) {
        return true;
    }
    // `tick` counts the ticks already steered: a replay of 600 runs ticks 0 to 599 and ends here
    // at 600, before a further tick could alter the state to be compared.
    if (playback->tick >= playback->replay.ticks) {
        GameStateManager::Instance()->SwitchState(Screen::kMainMenu);
        return false;
    }
    // Only changes are stored, so an input holds until the player's next one: with changes at
    // ticks 0 and 30, ticks 0 to 29 use the first. The list must be in tick order, as an entry
    // whose tick is already past would stop `next` for good.
    const auto& changes = playback->replay.changes;
    while (playback->next < changes.size() && changes[playback->next].tick == playback->tick) {
        const Replay::Change& change = changes[playback->next++];
        playback->inputs[change.player] = change.input;
    }
    return true;
}

void Replays::Steer() {
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (!controller) {
            continue;
        }
        const int id = controller->playerId;
        // Checked before the number is used as an index: in playback a player outside the recorded
        // slots gets an empty input.
        const bool recorded = id >= 0 && id < static_cast<int>(Replay::kMaxPlayers);
        const PlayerInput input =
            playback ? (recorded ? playback->inputs[static_cast<std::size_t>(id)] : PlayerInput())
                     : controller->TickInput(FixedStep::kTickSeconds);
        recorder.Note(id, input);
        controller->Steer(input);
    }
    recorder.EndTick();
    if (playback) {
        ++playback->tick;
    }
}

void Replays::FinishPlayback() {
    // Refers into `playback`, so everything needed from it, the settings to give back included, is
    // read before the reset.
    const Playback& watched = *playback;
    const std::uint64_t hash = StateHash();
    if (watched.leftEarly) {
        verdict = "You left the replay before its end";
        Debug::Log<Replays>("Left the replay at tick " + std::to_string(watched.tick), LogLevel::Info);
    } else if (watched.tick == watched.replay.ticks && hash == watched.replay.finalHash) {
        // Both the count and the hash must agree: a play that stopped after 580 of 600 ticks
        // differs, whatever its hash.
        verdict = "The replay ended as it was recorded";
        Debug::Log<Replays>("The replay ended as recorded: " + std::to_string(watched.tick) + " ticks, state " +
                                Hex(hash),
                            LogLevel::Info);
    } else {
        verdict = "The replay went differently from its recording";
        Debug::Log<Replays>("The replay went differently from its recording: after " + std::to_string(watched.tick) +
                                " of " + std::to_string(watched.replay.ticks) + " ticks the state is " + Hex(hash) +
                                ", recorded " + Hex(watched.replay.finalHash),
                            LogLevel::Warning);
    }
    SettingsManager& settings = *SettingsManager::Instance();
    settings.roundsToWin = watched.roundsToWin;
    settings.deflect = watched.deflect;
    Play().playerLimit = watched.playerLimit;
    Play().replayed = false;
    playback.reset();
    GameStateManager::Instance()->mainMenuState->notice = verdict;
    // Keys held while watching do not act, as presses, on the menu.
    InputManager::Instance()->TakeHeldKeysAsSeen();
}

void Replays::Draw(sf::RenderTarget& target) const {
    if (!playback) {
        return;
    }
    std::string line = "Replay  x" + std::to_string(playback->speed);
    if (playback->paused) {
        line += "  paused";
    }
    line += "    Space: pause   1 2 4: speed   Esc: leave";
    DrawTextLine(target, AssetManager::Instance()->font.get(), line, kLineSize, kLineColour, kLinePosition,
                 TextAlign::Centre);
}

void Replays::Shutdown() {
    if (recorder.Recording()) {
        Save(recorder.Finish(StateHash()));
    }
}
