#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The arenas a player can choose from: every .tmx map in the shipped maps
// folder (the first arena first, then by file name), then every one in the
// user's maps folder by file name. One of them, the chosen one, is built as the level; choosing another
// takes that level down and builds the new one in its place. A map that does
// not build keeps the reason and cannot be chosen; the chosen level is then
// built again, so a bad map never stops the game.
class ArenaList {
public:
    struct Entry {
        // The file's name, as the `map` setting holds it.
        std::string file;
        std::string path;
        // The map's "name" property once it was built; until then, or without
        // one, the file's name without ".tmx".
        std::string name;
        // Why it cannot be played; empty while it can, or has not been tried.
        std::string error;
        bool tried = false;
        // Player starts ("Player" objects) the map has.
        int starts = 0;
        // Its tile layers, small, drawn when it was first built.
        std::shared_ptr<const sf::Texture> thumbnail;
    };

    static constexpr unsigned int kThumbnailWidth = 384;
    static constexpr unsigned int kThumbnailHeight = 216;

    static ArenaList* Instance();

    // Lists the maps of both folders (the user's may be empty or missing), none chosen yet.
    void Find(const std::string& shippedFolder, const std::string& userFolder);
    std::optional<std::size_t> IndexOf(const std::string& file) const;
    // Builds entry `index`'s level in place of the current one and makes it
    // the chosen entry; its components are the caller's to start. False, with
    // the entry's error set and one error in the log, when it does not build:
    // the chosen entry's level is then built again, if there is one.
    bool Build(std::size_t index);
    // The entry shown in the chooser moves by `steps`, round the list; a map
    // that builds there is chosen, its components started, and kept in the
    // `map` setting.
    void Step(int steps);

    const Entry* Chosen() const;
    const Entry& Shown() const { return entries.at(shown); }

    // Told the map file of each level built, so a recording names the arena played.
    std::function<void(const std::string& mapPath)> whenBuilt;

    std::vector<Entry> entries;
    std::optional<std::size_t> chosen;
    std::size_t shown = 0;

private:
    ArenaList() = default;
    bool BuildAndDraw(Entry& entry);
};
