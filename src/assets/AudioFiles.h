#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The music tracks and the short sounds of an assets folder, opened together
// and logging nothing, so that the opening can run on any thread; whoever
// takes them reports what was missing.
class AudioFiles {
public:
    struct Named {
        const char* key;
        const char* file;
    };
    static const Named kTracks[5];
    static const Named kSounds[3];

    // A file that could not be used: its path and why, worded as ImageFile
    // and RegularFile word it (empty when the file is there but unreadable).
    struct Missing {
        std::string path;
        std::string why;
    };

    // Opens every track and sound of `folder` (ending with "/"). A track that
    // cannot be opened is an empty one, so the playlist keeps its order; a
    // sound that cannot be read is an empty buffer.
    void Open(const std::string& folder);

    std::unordered_map<std::string, std::shared_ptr<sf::Music>> music;
    std::unordered_map<std::string, std::shared_ptr<sf::SoundBuffer>> sounds;
    // The tracks' first, then the sounds', each in the order above.
    std::vector<Missing> missing;
};
