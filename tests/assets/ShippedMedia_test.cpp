// The pictures and tracks that ship in assets/, checked as files: the sizes
// the game's layout relies on, button hover pictures that visibly differ, a
// bullet that stands out, and music in a format and length the game can stream.

#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

// Points into the source tree, so these checks don't depend on the working directory.
const fs::path kAssets = fs::path(TANDREL_SOURCE_DIR) / "assets";

// The check is non-fatal because gtest's fatal ones work only in functions returning void. After a
// failed load the caller goes on with an empty 0 x 0 image.
sf::Image Load(const std::string& file) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile((kAssets / file).string())) << file;
    return image;
}

// Hue runs from 0 up to but not including 360; saturation and value run from 0 to 1.
struct Hsv {
    float hue;  // degrees
    float saturation;
    float value;
};

Hsv ToHsv(sf::Color c) {
    const float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f;
    const float high = std::max({r, g, b});
    const float spread = high - std::min({r, g, b});
    float hue = 0.f;
    // A grey has no hue. Its spread is 0, so it keeps hue 0 and the divisions below are not
    // reached.
    if (spread > 0.f) {
        // Adding 6 before the remainder keeps reds that lean to blue from going negative: (255, 0,
        // 128) gives about -0.5, then 5.5, so a hue near 330. Green and blue start from their own
        // offsets of 120 and 240 degrees.
        hue = high == r ? 60.f * std::fmod((g - b) / spread + 6.f, 6.f)
              : high == g ? 60.f * ((b - r) / spread + 2.f)
                          : 60.f * ((r - g) / spread + 4.f);
    }
    return {hue, high > 0.f ? spread / high : 0.f, high};
}

// The weights add up to 1, so the result stays within 0 to 255: white gives 255, pure green about
// 182 and pure red about 54.
float Luminance(sf::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Hues lie on a circle, so the shorter way round counts: 350 and 10 differ by 340 one way and by
// 20 the other.
float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.f - d);
}

// The most vivid pixel: highest saturation times value among opaque ones.
sf::Color MostVivid(const sf::Image& image) {
    sf::Color best = sf::Color::Black;
    // Below the lowest real score of 0, so even a picture of opaque greys yields one of its own
    // pixels. On equal scores the earlier pixel stays; black comes back when nothing is opaque.
    float bestScore = -1.f;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            const Hsv hsv = ToHsv(c);
            if (c.a == 255 && hsv.saturation * hsv.value > bestScore) {
                bestScore = hsv.saturation * hsv.value;
                best = c;
            }
        }
    }
    return best;
}

float MeanLuminance(const sf::Image& image) {
    double sum = 0.0;
    double weight = 0.0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            // Weighting by alpha keeps the colour hidden in transparent pixels out of the mean: an
            // opaque white pixel beside a fully transparent black one still averages 255.
            sum += Luminance(c) * c.a;
            weight += c.a;
        }
    }
    return weight > 0.0 ? static_cast<float>(sum / weight) : 0.f;
}

// Stems of file names: each has a "Button.png" and a "ButtonHover.png" picture, so a new button
// needs both.
const std::array<const char*, 6> kButtons = {"Play", "Options", "Credits", "Quit", "Back", "Retry"};

TEST(ShippedPictures, HaveTheSizesTheGameLaysOut) {
    struct Case {
        std::string file;
        unsigned width;
        unsigned height;
    };
    std::vector<Case> cases = {
        {"Projectile/projectile.png", 16, 16},  // the bullet's collider is its texture's size
        {"Screens/Mainscreen.png", 1920, 1080},
        {"Screens/Gameover.png", 1920, 1080},
    };
    for (const char* button : kButtons) {
        cases.push_back({std::string("Buttons/") + button + "Button.png", 194, 96});
        cases.push_back({std::string("Buttons/") + button + "ButtonHover.png", 194, 96});
    }
    for (const Case& c : cases) {
        const sf::Image image = Load(c.file);
        EXPECT_EQ(image.getSize().x, c.width) << c.file;
        EXPECT_EQ(image.getSize().y, c.height) << c.file;
    }
}

// Start-up waits for these two to decode; stored uncompressed, they decode in
// a fraction of the time. A compressed picture would be far smaller than its pixels.
TEST(ShippedPictures, TheFullScreenPicturesAreStoredUncompressed) {
    // Four bytes a pixel make 8,294,400 bytes; a file at least that large can't have been squeezed
    // below its raw pixels.
    const std::uintmax_t pixelBytes = 1920u * 1080u * 4u;
    for (const char* file : {"Screens/Mainscreen.png", "Screens/Gameover.png"}) {
        EXPECT_GE(fs::file_size(kAssets / file), pixelBytes) << file;
    }
}

// The level's build waits for its tileset to decode, so every shipped arena's
// tileset is stored uncompressed too, at least its pixels' size.
TEST(ShippedPictures, EveryTilesetIsStoredUncompressed) {
    int tilesets = 0;
    // The folder is scanned rather than listed by name, so a tileset added later is checked too.
    for (const auto& entry : fs::directory_iterator(kAssets / "Tiles")) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ++tilesets;
        const sf::Image image = Load("Tiles/" + entry.path().filename().string());
        // The first factor is widened before multiplying, so the whole product is computed in the
        // wide type.
        const std::uintmax_t pixelBytes = std::uintmax_t(image.getSize().x) * image.getSize().y * 4u;
        // A picture that failed to load has no pixels, and any file size would then satisfy the
        // next check.
        EXPECT_GT(pixelBytes, 0u) << entry.path();
        EXPECT_GE(entry.file_size(), pixelBytes) << entry.path();
    }
    EXPECT_GE(tilesets, 1) << "the shipped arena's tileset at least";
}

TEST(ShippedPictures, EachHoverButtonIsBrighterAndVisiblyChanged) {
    // The hover picture's mean must exceed the normal one's by 15 percent: from 100 it has to rise
    // above 115.
    const float brighter = 1.15f;
    const int changedChannel = 40;
    const double changedShare = 0.2;
    for (const char* button : kButtons) {
        const std::string name = std::string("Buttons/") + button + "Button";
        const sf::Image normal = Load(name + ".png");
        const sf::Image hover = Load(name + "Hover.png");
        // Fatal, since the loop reads both pictures at the same coordinates.
        ASSERT_EQ(normal.getSize(), hover.getSize()) << name;
        EXPECT_GT(MeanLuminance(hover), MeanLuminance(normal) * brighter) << name;
        int changed = 0;
        for (unsigned y = 0; y < normal.getSize().y; ++y) {
            for (unsigned x = 0; x < normal.getSize().x; ++x) {
                const sf::Color a = normal.getPixel(x, y);
                const sf::Color b = hover.getPixel(x, y);
                // The largest change among the four channels decides, so a shift in one colour or
                // in transparency alone is enough to count the pixel.
                const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                           std::abs(a.a - b.a)});
                changed += most > changedChannel ? 1 : 0;
            }
        }
        // Of 194 x 96 = 18,624 pixels, a fifth is 3,724.8, so at least 3,725 have to change.
        EXPECT_GT(changed, normal.getSize().x * normal.getSize().y * changedShare) << name;
    }
}

// The menu's buttons stand at x 863 to 1057, at y 450, 650 and 850, 96 high.
// Lettering is drawn near white; the dimmed arena behind it never comes close,
// so a bright pixel in a button's place is text that a button would hide.
TEST(ShippedPictures, ScreensKeepTheirLetteringOutOfTheButtonsPlaces) {
    const float lettering = 200.f;
    const int left = 863;
    const int width = 194;
    const int height = 96;
    for (const char* file : {"Screens/Mainscreen.png", "Screens/Gameover.png"}) {
        const sf::Image screen = Load(file);
        // Both screens are checked at all three heights. The lowest place ends at row 945, well
        // inside a picture 1080 high.
        for (int top : {450, 650, 850}) {
            float brightest = 0.f;
            for (int y = top; y < top + height; ++y) {
                for (int x = left; x < left + width; ++x) {
                    brightest = std::max(brightest, Luminance(screen.getPixel(static_cast<unsigned>(x),
                                                                              static_cast<unsigned>(y))));
                }
            }
            EXPECT_LT(brightest, lettering) << file << ", button at y " << top;
        }
    }
}

// A label shows as light lettering on the darker plate across the middle.
TEST(ShippedPictures, EveryButtonCarriesLightLetteringOnADarkerPlate) {
    const float lettering = 200.f;
    const float plate = 130.f;
    for (const char* button : kButtons) {
        for (const char* suffix : {"Button.png", "ButtonHover.png"}) {
            const std::string file = std::string("Buttons/") + button + suffix;
            const sf::Image image = Load(file);
            float lightest = 0.f;
            float darkest = 255.f;
            // One row is sampled, row 48 of 96, and 40 pixels at either end are left out. On a
            // button 194 wide that leaves x from 40 to 153.
            const unsigned middle = image.getSize().y / 2;
            for (unsigned x = 40; x < image.getSize().x - 40; ++x) {
                lightest = std::max(lightest, Luminance(image.getPixel(x, middle)));
                darkest = std::min(darkest, Luminance(image.getPixel(x, middle)));
            }
            EXPECT_GT(lightest, lettering) << file;
            EXPECT_LT(darkest, plate) << file;
        }
    }
}

// `area` must lie inside the picture and not be empty. Alpha plays no part, and each mean is cut
// down to a whole number, so 127.9 becomes 127.
sf::Color MeanColour(const sf::Image& image, sf::IntRect area) {
    std::array<double, 3> sum{};
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
        }
    }
    const double count = static_cast<double>(area.width * area.height);
    return sf::Color(static_cast<sf::Uint8>(sum[0] / count), static_cast<sf::Uint8>(sum[1] / count),
                     static_cast<sf::Uint8>(sum[2] / count));
}

// Straight-line distance in RGB, from 0 for equal colours to about 442 between black and white.
float ColourDistance(sf::Color a, sf::Color b) {
    return std::hypot(static_cast<float>(a.r - b.r), static_cast<float>(a.g - b.g), static_cast<float>(a.b - b.b));
}

// The spawners' lamps are the most vivid thing in the arena's tileset; the
// bullet must not share their colour, and must be far from the floor's
// (the tileset's first tile is plain floor).
TEST(ShippedPictures, TheBulletStandsOutFromTheFloorAndTheSpawnerLamps) {
    const sf::Image arena = Load("Tiles/arena.png");
    const sf::Image bullet = Load("Projectile/projectile.png");
    const int tile = 40;
    const sf::Color floor = MeanColour(arena, {0, 0, tile, tile});
    const sf::Color lamp = MostVivid(arena);
    const sf::Color body = MostVivid(bullet);
    const float minimumHueGap = 45.f;
    const float minimumColourGap = 150.f;
    // A floor of luminance 30 asks for a core above 120. As luminance ends at 255, the floor has
    // to stay below about 64 for this to be possible.
    const float coreOverFloor = 4.f;
    EXPECT_GT(HueDistance(ToHsv(body).hue, ToHsv(lamp).hue), minimumHueGap);
    EXPECT_GT(ColourDistance(body, floor), minimumColourGap);
    // Pixel (8, 8) is at the middle of a picture of 16 x 16, the size the first test holds the
    // bullet to.
    EXPECT_GT(Luminance(bullet.getPixel(8, 8)), Luminance(floor) * coreOverFloor) << "a bright core";
    EXPECT_EQ(bullet.getPixel(8, 8).a, 255) << "the bullet's middle is solid";
}

// Takes up to four bytes, and `at` + `count` must not pass the end of `bytes`. Going from the last
// byte to the first puts the later ones higher: bytes 1, 2 give 2 * 256 + 1 = 513.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        // Without the cast a byte above 127 could be a negative char, and its sign bits would
        // spill over the rest of the value.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

TEST(ShippedMusic, FiveTracksOf16BitPcmBetween30And60SecondsAndAtMost3Megabytes) {
    const double shortest = 30.0;
    const double longest = 60.0;
    const std::uintmax_t largest = 3u * 1024u * 1024u;
    const double audible = 0.02;  // root mean square, full scale being 1
    for (int track = 0; track < 5; ++track) {
        const fs::path file = kAssets / "Audio" / ("zarq0" + std::to_string(track) + ".wav");
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(fs::exists(file));
        EXPECT_LE(fs::file_size(file), largest);
        const std::string bytes = ReadWholeFile(file);
        // The size of a plain WAV header. Fatal, because the fields below are read at fixed
        // offsets within it.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The format chunk must follow "WAVE" directly. Offsets 20 and 34 hold the encoding and
        // the sample width only with that layout.
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u) << "PCM";
        EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u) << "bits per sample";

        sf::InputSoundFile sound;
        ASSERT_TRUE(sound.openFromFile(file.string()));
        const double seconds = sound.getDuration().asSeconds();
        EXPECT_GE(seconds, shortest);
        EXPECT_LE(seconds, longest);
        std::vector<sf::Int16> samples(static_cast<std::size_t>(sound.getSampleCount()));
        // Reading back as many samples as the header promises shows that the track decodes to its
        // end and was not cut short.
        ASSERT_EQ(sound.read(samples.data(), samples.size()), samples.size());
        double energy = 0.0;
        for (sf::Int16 sample : samples) {
            energy += (sample / 32768.0) * (sample / 32768.0);
        }
        // Keeps a silent or nearly silent track from passing: 0.02 of full scale is about 655 on
        // the 16-bit range.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), audible);
    }
}

}  // namespace
