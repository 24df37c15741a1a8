/*
 * Generates single-colour pictures, sine tones and a tiny map inside a temporary game tree.
 * WriteImage and WriteTrack create missing folders and throw std::runtime_error when a picture
 * cannot be saved or a sound file cannot be opened. WriteFixedAssets and WriteSmallLevel build on
 * them and settle the paths and sizes.
 */
#include "support/GameFiles.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

// A const at namespace scope is private to its file by default. The extern declarations in the
// header give these five external linkage, so that include has to stay.
const sf::Color kMenuPictureColour(30, 90, 160);
const sf::Color kGameOverPictureColour(150, 30, 30);
const sf::Color kBulletPictureColour(250, 250, 60);
const sf::Color kButtonColour(60, 60, 60);
const sf::Color kButtonHoverColour(220, 220, 220);

namespace {

const unsigned int kSampleRate = 22050;
const float kToneHz = 440.f;
// Peak of the wave on the 16-bit scale that ends at 32767, so about 6 percent of full volume.
const float kToneLevel = 2000.f;
const float kTrackSeconds = 0.5f;
const float kSoundSeconds = 0.1f;

const char* const kButtons[] = {"Play", "Options", "Credits", "Quit", "Back", "Retry"};

}  // namespace

void WriteImage(const TempGameTree& tree, const std::string& relativePath, unsigned int width, unsigned int height,
                sf::Color colour) {
    const auto path = tree.root() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    sf::Image image;
    image.create(width, height, colour);
    if (!image.saveToFile(path.string())) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteTrack(const TempGameTree& tree, const std::string& relativePath, float seconds) {
    const auto path = tree.root() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Any fraction of a sample is cut off. Half a second at 22050 samples a second gives 11025
    // samples, a tenth gives 2205.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        samples[i] = static_cast<sf::Int16>(kToneLevel * std::sin(2.f * 3.14159f * kToneHz * t));
    }
    // SFML chooses the encoder from the file extension, so the path must end in one it can write,
    // such as .wav.
    sf::OutputSoundFile file;
    if (!file.openFromFile(path.string(), kSampleRate, 1)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    file.write(samples.data(), samples.size());
}

void WriteFixedAssets(const TempGameTree& tree) {
    WriteImage(tree, "assets/Projectile/projectile.png", 16, 16, kBulletPictureColour);
    WriteImage(tree, "assets/Screens/Mainscreen.png", 960, 540, kMenuPictureColour);
    WriteImage(tree, "assets/Screens/Gameover.png", 960, 540, kGameOverPictureColour);
    // Each name yields two files: "Play" becomes PlayButton.png and PlayButtonHover.png.
    for (const char* button : kButtons) {
        const std::string stem = std::string("assets/Buttons/") + button + "Button";
        WriteImage(tree, stem + ".png", 194, 96, kButtonColour);
        WriteImage(tree, stem + "Hover.png", 194, 96, kButtonHoverColour);
    }
    for (int track = 0; track < 5; ++track) {
        WriteTrack(tree, "assets/Audio/zarq0" + std::to_string(track) + ".wav", kTrackSeconds);
    }
    WriteTrack(tree, "assets/Audio/hit.wav", kSoundSeconds);
    WriteTrack(tree, "assets/Audio/shot.wav", kSoundSeconds);
    WriteTrack(tree, "assets/Audio/deflect.wav", kSoundSeconds);
}

void WriteSmallLevel(const TempGameTree& tree) {
    // At 16 pixels a tile this picture holds 2 x 2 tiles, just enough for the ids 1 to 4 used in
    // the map data below.
    WriteImage(tree, "assets/Maps/ground.png", 32, 32, sf::Color(90, 90, 90));
    WriteImage(tree, "assets/Players/hero.png", 64, 64, sf::Color::Red);
    // The tileset names its picture relative to the map's own folder, while the Texture property
    // is relative to assets/. Moving either picture means changing its reference here.
    tree.WriteFile("assets/Maps/topdowntest01.tmx",
                   "<map width=\"4\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n"
                   " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\">\n"
                   "  <image source=\"ground.png\"/>\n"
                   " </tileset>\n"
                   " <layer name=\"Background\" width=\"4\" height=\"2\">\n"
                   "  <data encoding=\"csv\">\n1,2,3,4,\n4,3,2,1\n</data>\n"
                   " </layer>\n"
                   " <objectgroup name=\"Objects\">\n"
                   "  <object name=\"Hero\" type=\"Player\" x=\"100\" y=\"200\">\n"
                   "   <properties>\n"
                   "    <property name=\"PlayerID\" value=\"0\"/>\n"
                   "    <property name=\"Texture\" value=\"Players/hero.png\"/>\n"
                   "   </properties>\n"
                   "  </object>\n"
                   " </objectgroup>\n"
                   "</map>\n");
}
