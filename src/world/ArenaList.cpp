#include "world/ArenaList.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/Debug.h"
#include "core/PlayArea.h"
#include "core/SettingsManager.h"
#include "rendering/LayerComponent.h"
#include "rendering/RenderManager.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

const char* const kMapExtension = ".tmx";
// Drawn at twice the size it is shown, so that halving it smoothly blends
// every shown pixel from four.
const unsigned int kDrawnScale = 2;

// The .tmx files of a folder by name; none when it is missing or unreadable.
std::vector<fs::path> MapsIn(const std::string& folder) {
    std::vector<fs::path> maps;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return maps;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == kMapExtension) {
            maps.push_back(it->path());
        }
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

ArenaList::Entry EntryFor(const fs::path& map) {
    ArenaList::Entry entry;
    entry.file = map.filename().string();
    entry.path = map.string();
    entry.name = map.stem().string();
    return entry;
}

// The level's tile layers over black, as play shows them. The picture stays
// in the render texture it was drawn into: copying it out into a texture of
// its own costs longer than the drawing, and start-up waits for it.
std::shared_ptr<const sf::Texture> DrawThumbnail() {
    const auto drawn = std::make_shared<sf::RenderTexture>();
    sf::RenderTexture& target = *drawn;
    if (!target.create(ArenaList::kThumbnailWidth * kDrawnScale, ArenaList::kThumbnailHeight * kDrawnScale)) {
        return nullptr;
    }
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, kPlayArea.x, kPlayArea.y)));
    target.clear(sf::Color::Black);
    for (const auto& component : RenderManager::Instance()->renderComponents) {
        if (const auto layer = std::dynamic_pointer_cast<LayerComponent>(component)) {
            layer->Draw(target);
        }
    }
    target.display();
    target.setSmooth(true);
    return std::shared_ptr<const sf::Texture>(drawn, &target.getTexture());
}

}  // namespace

ArenaList* ArenaList::Instance() {
    static ArenaList instance;
    return &instance;
}

void ArenaList::Find(const std::string& shippedFolder, const std::string& userFolder) {
    entries.clear();
    chosen.reset();
    shown = 0;
    for (const fs::path& map : MapsIn(shippedFolder)) {
        entries.push_back(EntryFor(map));
    }
    // The arena the game always had comes first.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const Entry& entry) { return entry.file == World::kArenaFile; });
    const std::size_t shippedCount = entries.size();
    for (const fs::path& map : MapsIn(userFolder)) {
        Entry entry = EntryFor(map);
        // The setting names a map by its file alone, so a second of one name could never be chosen.
        if (IndexOf(entry.file)) {
            entry.tried = true;
            entry.error = "A shipped map is called " + entry.file + " too; give this one a name of its own";
        }
        entries.push_back(entry);
    }
    Debug::Log<ArenaList>("Found " + std::to_string(shippedCount) + " shipped maps and " +
                              std::to_string(entries.size() - shippedCount) + " of the user's",
                          LogLevel::Info);
}

std::optional<std::size_t> ArenaList::IndexOf(const std::string& file) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].file == file) {
            return i;
        }
    }
    return std::nullopt;
}

bool ArenaList::Build(std::size_t index) {
    World& world = *World::Instance();
    world.BuildFixedObjects();
    world.TakeDownLevel();
    if (BuildAndDraw(entries.at(index))) {
        chosen = index;
        shown = index;
        return true;
    }
    world.TakeDownLevel();
    if (chosen) {
        BuildAndDraw(entries.at(*chosen));
    }
    return false;
}

bool ArenaList::BuildAndDraw(Entry& entry) {
    World& world = *World::Instance();
    entry.tried = true;
    if (!world.BuildLevel(entry.path) || !World::HasPlayerOne()) {
        entry.error = Debug::LastError();
        return false;
    }
    entry.error.clear();
    if (whenBuilt) {
        whenBuilt(entry.path);
    }
    if (!world.levelName.empty()) {
        entry.name = world.levelName;
    }
    entry.starts = world.levelStarts;
    const auto players = static_cast<int>(SettingsManager::Instance()->players);
    if (entry.starts < players) {
        Debug::Log<ArenaList>(entry.file + " has " + std::to_string(entry.starts) + " player starts for " +
                                  std::to_string(players) + " players; " + std::to_string(entry.starts) + " play",
                              LogLevel::Warning);
    }
    if (!entry.thumbnail) {
        entry.thumbnail = DrawThumbnail();
    }
    return true;
}

void ArenaList::Step(int steps) {
    if (entries.empty()) {
        return;
    }
    const auto count = static_cast<long>(entries.size());
    shown = static_cast<std::size_t>(((static_cast<long>(shown) + steps) % count + count) % count);
    const Entry& entry = entries[shown];
    if (shown == chosen || (entry.tried && !entry.error.empty())) {
        return;
    }
    const std::size_t tried = shown;
    if (Build(tried)) {
        SettingsManager::Instance()->SetMap(entry.file);
        Debug::Log<ArenaList>("Chose the arena " + entry.name + " (" + entry.file + ")", LogLevel::Info);
    }
    // Build moves the shown entry to the chosen one; a map that failed stays in sight.
    shown = tried;
    // Either the new level or the chosen one built again.
    World::Instance()->StartLevel();
}

const ArenaList::Entry* ArenaList::Chosen() const {
    return chosen ? &entries.at(*chosen) : nullptr;
}
