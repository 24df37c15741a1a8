/*
 * Opens the music as streams and reads the short sounds whole, leaving an object under each key
 * even when its file fails and noting the path and reason in `missing`.
 */
#include "assets/AudioFiles.h"

#include "assets/WithItsFile.h"
#include "core/RegularFile.h"

const AudioFiles::Named AudioFiles::kTracks[5] = {
    {"Track00", "Audio/zarq00.wav"}, {"Track01", "Audio/zarq01.wav"}, {"Track02", "Audio/zarq02.wav"},
    {"Track03", "Audio/zarq03.wav"}, {"Track04", "Audio/zarq04.wav"},
};

const AudioFiles::Named AudioFiles::kSounds[3] = {
    {"Hit", "Audio/hit.wav"}, {"Shot", "Audio/shot.wav"}, {"Deflect", "Audio/deflect.wav"}};

void AudioFiles::Open(const std::string& folder) {
    for (const Named& entry : kTracks) {
        std::string why;
        // SFML reads music from its stream while it plays, so the file must live as long as the
        // track.
        auto track = WithItsFile<sf::Music>::Open(folder + entry.file, why, [](sf::Music& opened, RegularFile& file) {
            return opened.openFromStream(file);
        });
        if (!track) {
            track = std::make_shared<sf::Music>();
            missing.push_back({folder + entry.file, why});
        }
        music[entry.key] = track;
    }
    for (const Named& entry : kSounds) {
        auto buffer = std::make_shared<sf::SoundBuffer>();
        sounds[entry.key] = buffer;
        // The buffer takes in all its samples during loading, so a file local to this pass is
        // enough.
        RegularFile file;
        if (!file.Open(folder + entry.file) || !buffer->loadFromStream(file)) {
            missing.push_back({folder + entry.file, file.Why()});
        }
    }
}
