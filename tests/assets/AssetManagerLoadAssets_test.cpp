// AssetManager::LoadAssets over the whole fixed asset set, in a throw-away game
// tree with small stand-in files. Textures need a display: each test uses a
// private one.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "audio/AudioComponent.h"
#include "core/Debug.h"
#include "core/SoundDevice.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "support/Canvas.h"
#include "support/FixedClock.h"
#include "support/GameFiles.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "world/World.h"

namespace {

// The start of a warning from AssetManager. The stamp is the time at which SetUp stops the log's
// clock, so the tests can compare whole lines, and the two must be changed together.
const std::string kWarning = "[12:34:56][WARNING][AssetManager]";
// The number of bullets that building the fixed objects must leave in the pool.
const std::size_t kPoolSize = 2000;
// Six buttons, each with a plain and a hover picture, which makes the 12 that the tests count. The
// names are looked up exactly, including their case.
const char* const kGuiTextureNames[] = {
    "playTexture",    "playTextureHover",    "optionsTexture", "optionsTextureHover",
    "creditsTexture", "creditsTextureHover", "quitTexture",    "quitTextureHover",
    "backTexture",    "backTextureHover",    "retryTexture",   "retryTextureHover",
};

class LoadAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UsePrivateDisplay();
        // Stopped before the log is opened, so the first line already carries the fixed time.
        StopLogClockAt(12, 34, 56);
        // The tests read warnings back from this log, so nothing after it would mean much without
        // one.
        ASSERT_TRUE(Debug::Init());
        // After the display, so that the textures go before it at exit.
        assets = AssetManager::Instance();
        WriteFixedAssets(tree);
        WriteSmallLevel(tree);
    }

    // As shutdown does: the Jukebox's component holds the tracks in a cycle
    // that would keep the audio device open past exit.
    void TearDown() override {
        // Clearing the components breaks the cycle from the object's side; the objects themselves
        // stay in the manager's list.
        for (const auto& object : objects->gameObjects) {
            object->components.clear();
        }
    }

    // The assets, then what start-up builds from them: the fixed objects and the arena.
    bool LoadAll() const {
        // The result is kept and not acted on at once, so the fixed objects are built even after a
        // failed load. The missing-map test depends on that: it expects false and still finds the
        // Jukebox.
        const bool loaded = assets->Init();
        World::Instance()->BuildFixedObjects();
        // True only if the level was built, it has a first player and the load itself succeeded.
        // BuildLevel comes first in the chain because HasPlayerOne asks about what it built.
        return World::Instance()->BuildLevel(assets->mapsPath + World::kArenaFile) && World::HasPlayerOne() && loaded;
    }

    // The first object with that name, or null if there is none; the search is linear, which is
    // enough for a test.
    std::shared_ptr<GameObject> Named(const std::string& name) const {
        for (const auto& object : objects->gameObjects) {
            if (object->name == name) {
                return object;
            }
        }
        return nullptr;
    }

    // Reads the log again at each call and returns the lines whole, stamp included, in the order
    // they were written. That order is part of what the tests check.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> warnings;
        for (const auto& line : LinesOf(tree.ReadLog())) {
            if (line.find("[WARNING]") != std::string::npos) {
                warnings.push_back(line);
            }
        }
        return warnings;
    }

    // The warnings logged after the first `before` of them.
    std::vector<std::string> WarningsSince(std::size_t before) const {
        std::vector<std::string> warnings = Warnings();
        // `before` must be a count taken earlier from the same log; a larger number than there are
        // warnings would move the iterator past the end.
        warnings.erase(warnings.begin(), warnings.begin() + static_cast<long>(before));
        return warnings;
    }

    TempGameTree tree;
    // Not owned: it points to the shared instance and is null until SetUp has opened the display.
    AssetManager* assets = nullptr;
    GameObjectManager* objects = GameObjectManager::Instance();
};

}  // namespace

TEST_F(LoadAssetsTest, FillsEveryRegistryWithTheFixedSetAndTheMapsOwnTextures) {
    ASSERT_TRUE(LoadAll());

    // Bullet, Mainmenu, Gameover, the tileset and the player's own texture.
    EXPECT_EQ(assets->textures.size(), 5u);
    EXPECT_EQ(assets->sprites.size(), 4u);
    EXPECT_EQ(assets->guiTextures.size(), 12u);
    EXPECT_EQ(assets->music.size(), 5u);
    // The counts above would also hold with a wrong name among the right number, so the keys are
    // checked too.
    for (const char* key : {"Bullet", "Mainmenu", "Gameover", "ground", "Hero0"}) {
        EXPECT_EQ(assets->textures.count(key), 1u) << key;
    }
    for (const char* name : kGuiTextureNames) {
        // Checked with ASSERT because at() below throws for a missing key, which would end the
        // test without naming the texture.
        ASSERT_EQ(assets->guiTextures.count(name), 1u) << name;
        EXPECT_EQ(assets->guiTextures.at(name)->getSize(), sf::Vector2u(194, 96)) << name;
    }
    for (const char* track : {"Track00", "Track01", "Track02", "Track03", "Track04"}) {
        ASSERT_EQ(assets->music.count(track), 1u) << track;
        // A track whose file couldn't be read still has an entry, with duration zero, so the
        // presence of the key alone proves little.
        EXPECT_GT(assets->music.at(track)->getDuration().asSeconds(), 0.f) << track;
    }
    for (const char* sound : {"Hit", "Shot", "Deflect"}) {
        ASSERT_EQ(assets->sounds.count(sound), 1u) << sound;
        EXPECT_GT(assets->sounds.at(sound)->getSampleCount(), 0u) << sound;
    }
    ASSERT_TRUE(assets->font) << "the installed font";
    // With a complete set of files there must be nothing to warn about. The tests with missing
    // files rely on this when they compare the entire list of warnings.
    EXPECT_TRUE(Warnings().empty()) << tree.ReadLog();
}

TEST_F(LoadAssetsTest, TwoThousandBulletsShareOneTextureAndEachOwnsItsSprite) {
    ASSERT_TRUE(LoadAll());

    ASSERT_EQ(objects->bullets.size(), kPoolSize);
    // Compared by address, to show that the 2000 bullets use one texture object and not equal
    // copies of it.
    const sf::Texture* bulletTexture = assets->textures.at("Bullet").get();
    // A set keeps each address once, so it reaches 2000 entries only if no two bullets share a
    // sprite. With a shared one, moving one bullet would move the other.
    std::set<const sf::Sprite*> sprites;
    for (const auto& bullet : objects->bullets) {
        const auto component = bullet->GetComponent<SpriteComponent>();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->sprite->getTexture(), bulletTexture);
        sprites.insert(component->sprite.get());
    }
    EXPECT_EQ(sprites.size(), kPoolSize);
    // The registered sprite isn't given to a bullet either, so moving a bullet leaves it alone.
    EXPECT_EQ(sprites.count(assets->sprites.at("Bullet").get()), 0u);
}

TEST_F(LoadAssetsTest, AGuiTextureIsTheRegisteredObjectAndAnUnknownNameThrowsWithoutInserting) {
    ASSERT_TRUE(LoadAll());

    const auto first = assets->GetGuiTexture("playTexture");
    const auto second = assets->GetGuiTexture("playTexture");
    // Equal pointers: two lookups give the same object, not two textures with the same picture.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, assets->guiTextures.at("playTexture"));
    // Differs from the real name only in the case of its first letter, so lookups must not ignore
    // case.
    EXPECT_THROW(assets->GetGuiTexture("PlayTexture"), std::out_of_range);
    EXPECT_THROW(assets->GetGuiTexture(""), std::out_of_range);
    // Counted after the failed lookups, because access with operator[] would have added an empty
    // entry for each unknown name.
    EXPECT_EQ(assets->guiTextures.size(), 12u);
    EXPECT_EQ(assets->guiTextures.count("PlayTexture"), 0u);
}

TEST_F(LoadAssetsTest, AHalfSizeMenuPictureIsStretchedOverTheWholePlayArea) {
    ASSERT_TRUE(LoadAll());

    const auto menu = Named("Mainmenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->tags, ObjectTag::Menu);
    const auto component = menu->GetComponent<SpriteComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->layer, 0);
    EXPECT_EQ(component->sprite, assets->sprites.at("Mainmenu")) << "the registered sprite itself";
    EXPECT_EQ(component->sprite->getScale(), sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(component->sprite->getGlobalBounds(), sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
    const auto& drawn = RenderManager::Instance()->renderComponents;
    // The menu picture must be registered for drawing but, as the next check says, not for
    // updating: it is shown and has nothing to do from frame to frame.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), component), drawn.end());
    const auto& updated = UpdateManager::Instance()->gameObjects;
    EXPECT_EQ(std::find(updated.begin(), updated.end(), menu), updated.end());

    // Drawn on a canvas of exactly the play area's size. The black background would show through
    // at the last pixel, (1919, 1079), if the picture were stretched too little.
    Canvas canvas(1920, 1080, sf::Color::Black);
    component->Draw(canvas.target());
    ExpectPixels(canvas, {{"top-left corner", 0, 0, kMenuPictureColour},
                          {"bottom-right corner", 1919, 1079, kMenuPictureColour},
                          {"centre", 960, 540, kMenuPictureColour}});

    const auto gameOver = Named("Gameover");
    ASSERT_NE(gameOver, nullptr);
    // Unlike the menu picture, this one carries no tag after loading.
    EXPECT_EQ(gameOver->tags, 0);
    EXPECT_EQ(gameOver->GetComponent<SpriteComponent>()->sprite->getGlobalBounds(),
              sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
}

// Gameover is never on the first frame, so its copy to the card waits until
// asked for; until then its texture is empty but its sprite already has the
// picture's size, and the warnings are those of a load done at once.
TEST_F(LoadAssetsTest, GameoverWaitsForItsUploadWithItsSizeAndWarningKnownAtLoading) {
    // One state of the picture file combined with one way of loading it. An empty `warning` also
    // means that the picture is usable, and the size and pixel checks below go by that.
    struct Case {
        const char* name;
        bool decodedAhead;
        // Written in the picture's place; null leaves the stand-in picture, empty removes it.
        const char* contents;
        std::string warning;
    };
    const std::string path = "../assets/Screens/Gameover.png";
    const std::string notAPicture =
        ": not a picture whose size can be read (PNG, JPEG, BMP, GIF, PSD or TGA); going on without it";
    // Three states of the file, each loaded when asked and decoded ahead. Both ways must give the
    // same warning and the same sizes, so each pair differs only in its name and flag.
    for (const Case& c : {Case{"loaded when asked", false, nullptr, ""}, Case{"decoded ahead", true, nullptr, ""},
                          Case{"missing", false, "", kWarning + "Couldn't load " + path + "; going on without it"},
                          Case{"missing, decoded ahead", true, "",
                               kWarning + "Couldn't load " + path + "; going on without it"},
                          Case{"not a picture", false, "not a picture at all",
                               kWarning + "Couldn't load " + path + notAPicture},
                          Case{"not a picture, decoded ahead", true, "not a picture at all",
                               kWarning + "Couldn't load " + path + notAPicture}}) {
        SCOPED_TRACE(c.name);
        // Puts the good picture back, which the case before may have removed or overwritten.
        WriteFixedAssets(tree);
        // Three outcomes from one pointer: text is written as the file's contents, an empty string
        // removes the file, and null fails both conditions and leaves the picture alone. The null
        // test must come first, as *c.contents may not be read through a null pointer.
        if (c.contents && *c.contents) {
            tree.WriteFile("assets/Screens/Gameover.png", c.contents);
        } else if (c.contents) {
            std::filesystem::remove(tree.root() / "assets/Screens/Gameover.png");
        }
        if (c.decodedAhead) {
            AssetManager::StartBackgroundLoads(assets->assetsPath);
        }
        // The cases share one log that keeps growing, so each looks only at the warnings after its
        // own start.
        const std::size_t warnedBefore = Warnings().size();
        ASSERT_TRUE(assets->LoadAssets());
        const std::vector<std::string> warnings = WarningsSince(warnedBefore);
        EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});

        const bool usable = c.warning.empty();
        // Held by reference across the upload: the picture must be filled into this same texture
        // object, because the sprite already points to it.
        const auto& gameOver = *assets->textures.at("Gameover");
        EXPECT_EQ(gameOver.getSize(), sf::Vector2u(0, 0)) << "not on the card before it is asked for";
        const sf::Sprite& sprite = *assets->sprites.at("Gameover");
        EXPECT_EQ(sprite.getTexture(), &gameOver);
        // The sprite knows the picture's size, 960 by 540, while the texture itself is still 0 by
        // 0. Code that lays out the sprite can therefore run before the upload.
        EXPECT_EQ(sprite.getTextureRect(), usable ? sf::IntRect(0, 0, 960, 540) : sf::IntRect());
        EXPECT_EQ(assets->textures.at("Mainmenu")->getSize(), sf::Vector2u(960, 540)) << "the menu is not held back";

        assets->UploadHeldPictures();
        // A picture that couldn't be read has nothing to upload, so its texture stays empty and
        // the call must cope with that.
        EXPECT_EQ(gameOver.getSize(), usable ? sf::Vector2u(960, 540) : sf::Vector2u(0, 0));
        EXPECT_EQ(sprite.getTextureRect(), usable ? sf::IntRect(0, 0, 960, 540) : sf::IntRect());
        if (usable) {
            // The first and the last pixel, (0, 0) and (959, 539), show that the whole picture
            // arrived in its own colour and not the menu's.
            EXPECT_EQ(gameOver.copyToImage().getPixel(0, 0), kGameOverPictureColour);
            EXPECT_EQ(gameOver.copyToImage().getPixel(959, 539), kGameOverPictureColour);
        }
        EXPECT_EQ(assets->textures.at("Mainmenu")->copyToImage().getPixel(0, 0), kMenuPictureColour);
        // A second call finds nothing left to upload and must leave the texture as it is.
        assets->UploadHeldPictures();
        EXPECT_EQ(gameOver.getSize(), usable ? sf::Vector2u(960, 540) : sf::Vector2u(0, 0)) << "asked for twice";
    }
}

// Built while its texture is still held back, the Gameover picture is
// stretched over the play area and, once uploaded, shows the whole picture.
TEST_F(LoadAssetsTest, GameoverBuiltBeforeItsUploadShowsTheWholePictureOverThePlayAreaAfterIt) {
    ASSERT_TRUE(LoadAll());
    const auto gameOver = Named("Gameover");
    ASSERT_NE(gameOver, nullptr);
    const auto component = gameOver->GetComponent<SpriteComponent>();
    ASSERT_NE(component, nullptr);
    // Confirms the condition the test is about: if the texture were on the card already, the rest
    // would pass without testing anything.
    ASSERT_EQ(assets->textures.at("Gameover")->getSize(), sf::Vector2u(0, 0));
    // 1920 / 960 = 2, worked out from the size known at loading, since the texture's own size is
    // still zero.
    EXPECT_EQ(component->sprite->getScale(), sf::Vector2f(2.f, 2.f));

    // Comes after the sprite was built and before it is drawn, the order in which a held-back
    // picture is used.
    assets->UploadHeldPictures();

    Canvas canvas(1920, 1080, sf::Color::Black);
    component->Draw(canvas.target());
    ExpectPixels(canvas, {{"top-left corner", 0, 0, kGameOverPictureColour},
                          {"bottom-right corner", 1919, 1079, kGameOverPictureColour},
                          {"centre", 960, 540, kGameOverPictureColour}});
}

// The game starts decoding the full-screen pictures before anything else;
// what the load then takes up must be what a load of its own would give, and
// only a decode of the folder it loads from counts.
TEST_F(LoadAssetsTest, PicturesDecodedAheadGiveWhatTheLoadWouldAndOnlyFromItsOwnFolder) {
    const sf::Color elsewhereColour(10, 200, 30);
    WriteImage(tree, "elsewhere/Screens/Mainscreen.png", 4, 4, elsewhereColour);
    WriteImage(tree, "elsewhere/Screens/Gameover.png", 4, 4, elsewhereColour);
    WriteImage(tree, "elsewhere/Buttons/QuitButton.png", 4, 4, elsewhereColour);
    struct Case {
        const char* name;
        bool decodedAhead;
        bool menuMissing;
    };
    // The cases with missing files come last, because the files removed for them are not written
    // back within the loop.
    for (const Case& c : {Case{"loaded when asked", false, false}, Case{"decoded ahead", true, false},
                          Case{"missing, loaded when asked", false, true}, Case{"missing, decoded ahead", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.menuMissing) {
            std::filesystem::remove(tree.root() / "assets/Screens/Mainscreen.png");
            std::filesystem::remove(tree.root() / "assets/Buttons/QuitButtonHover.png");
        }
        // Started in each case, so even "loaded when asked" has decoded pictures waiting, from a
        // folder the load must not take them from.
        AssetManager::StartBackgroundLoads("../elsewhere/");
        if (c.decodedAhead) {
            // A second start for another folder: the load must take these and not be misled by the
            // ones begun just before.
            AssetManager::StartBackgroundLoads(assets->assetsPath);
        }
        const std::size_t warnedBefore = Warnings().size();
        ASSERT_TRUE(assets->LoadAssets());
        const std::vector<std::string> warnings = WarningsSince(warnedBefore);

        const auto& menu = *assets->textures.at("Mainmenu");
        const auto& gameOver = *assets->textures.at("Gameover");
        // Needed before the sizes below are checked, as Gameover is empty until then. The menu and
        // button textures don't wait for it.
        assets->UploadHeldPictures();
        EXPECT_EQ(gameOver.getSize(), sf::Vector2u(960, 540));
        EXPECT_EQ(gameOver.copyToImage().getPixel(959, 539), kGameOverPictureColour);
        const auto& quit = *assets->guiTextures.at("quitTexture");
        EXPECT_EQ(quit.getSize(), sf::Vector2u(194, 96));
        // The last pixel of a 194 by 96 picture, so a cut-off copy would be noticed.
        EXPECT_EQ(quit.copyToImage().getPixel(193, 95), kButtonColour);
        const auto& quitHover = *assets->guiTextures.at("quitTextureHover");
        if (c.menuMissing) {
            // A missing picture still has its entry in the registry, holding an empty texture,
            // which is why at() above doesn't throw.
            EXPECT_EQ(menu.getSize(), sf::Vector2u(0, 0));
            EXPECT_EQ(quitHover.getSize(), sf::Vector2u(0, 0));
            // The menu picture is named before the button in both ways of loading; decoding ahead
            // must not change the order of the warnings.
            EXPECT_EQ(warnings,
                      (std::vector<std::string>{
                          kWarning + "Couldn't load ../assets/Screens/Mainscreen.png; going on without it",
                          kWarning + "Couldn't load ../assets/Buttons/QuitButtonHover.png; going on without it"}));
        } else {
            EXPECT_EQ(menu.getSize(), sf::Vector2u(960, 540));
            EXPECT_EQ(menu.copyToImage().getPixel(0, 0), kMenuPictureColour);
            EXPECT_EQ(quitHover.copyToImage().getPixel(0, 0), kButtonHoverColour);
            EXPECT_TRUE(warnings.empty()) << tree.ReadLog();
        }
    }
}

// The audio opened ahead on its own thread is what LoadAssets would open, with
// the same warnings in the same order, and is taken only from its own folder.
TEST_F(LoadAssetsTest, AudioOpenedAheadGivesWhatTheLoadWouldAndOnlyFromItsOwnFolder) {
    // Kept so that it can be put back at the end: the probe is a static member and would otherwise
    // stay replaced for later code in the process.
    const SoundDevice::Probe openAl = SoundDevice::probe;
    // `filesMissing` and `deviceOpens` change what the load must give; `aheadFrom` must make no
    // difference to the result.
    struct Case {
        const char* name;
        const char* aheadFrom;  // null: nothing opened ahead
        bool filesMissing;
        bool deviceOpens;
    };
    const Case cases[] = {
        {"opened when asked", nullptr, false, true},
        {"opened ahead", "../assets/", false, true},
        {"opened ahead elsewhere", "../elsewhere/", false, true},
        {"missing, opened when asked", nullptr, true, true},
        {"missing, opened ahead", "../assets/", true, true},
        {"missing, opened ahead elsewhere", "../elsewhere/", true, true},
        {"no device, opened when asked", nullptr, false, false},
        {"no device, opened ahead", "../assets/", false, false},
    };
    // Listed in the order in which the load must report them, a music track first and then a
    // sound, since the expected warnings are built from this list.
    const std::vector<std::string> missingFiles = {"Audio/zarq03.wav", "Audio/shot.wav"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the two audio files that an earlier case may have removed.
        WriteFixedAssets(tree);
        if (c.filesMissing) {
            for (const std::string& file : missingFiles) {
                std::filesystem::remove(tree.root() / "assets" / file);
            }
        }
        // Each case starts without the device answer of the one before and with a probe of its
        // own, and both are in place before anything is opened ahead.
        SoundDevice::Forget();
        SoundDevice::probe = c.deviceOpens ? openAl : [] { return false; };
        // Emptied so that the counts below come from this load alone. In the cases without a
        // device the registries must then still be empty.
        assets->music.clear();
        assets->sounds.clear();
        if (c.aheadFrom) {
            AssetManager::StartBackgroundLoads(c.aheadFrom);
        }
        const std::size_t warnedBefore = Warnings().size();

        ASSERT_TRUE(assets->LoadAssets());

        const std::vector<std::string> warnings = WarningsSince(warnedBefore);
        if (!c.deviceOpens) {
            // One warning about the device replaces those about single files, however the audio
            // was opened.
            EXPECT_EQ(warnings, std::vector<std::string>{"[12:34:56][WARNING][SoundDevice]No sound device can be "
                                                         "opened; the game goes on without sound"});
            EXPECT_TRUE(assets->music.empty());
            EXPECT_TRUE(assets->sounds.empty());
            // Without a device there are no tracks or sounds to look up, and the at() calls below
            // would throw.
            continue;
        }
        std::vector<std::string> expected;
        if (c.filesMissing) {
            for (const std::string& file : missingFiles) {
                expected.push_back(kWarning + "Couldn't load ../assets/" + file + "; going on without it");
            }
        }
        EXPECT_EQ(warnings, expected);
        // Five and three even when files are missing: an unreadable file leaves an empty entry,
        // not a gap.
        ASSERT_EQ(assets->music.size(), 5u);
        ASSERT_EQ(assets->sounds.size(), 3u);
        // Track03 is left out because its file, zarq03.wav, is the one removed in the missing-file
        // cases; the check after the loop covers both possibilities.
        for (const char* track : {"Track00", "Track01", "Track02", "Track04"}) {
            EXPECT_GT(assets->music.at(track)->getDuration(), sf::Time::Zero) << track;
        }
        // True on both sides when the files are there, false on both when they are missing, so one
        // line serves both kinds of case.
        EXPECT_EQ(assets->music.at("Track03")->getDuration() > sf::Time::Zero, !c.filesMissing);
        EXPECT_GT(assets->sounds.at("Hit")->getSampleCount(), 0u);
        EXPECT_EQ(assets->sounds.at("Shot")->getSampleCount() > 0, !c.filesMissing);
    }
    SoundDevice::probe = openAl;
    SoundDevice::Forget();
}

TEST_F(LoadAssetsTest, TheJukeboxPlaysTheTracksFromFourDownToZeroInMenuAndPlay) {
    ASSERT_TRUE(LoadAll());

    const auto jukebox = Named("Jukebox");
    ASSERT_NE(jukebox, nullptr);
    // Carries both tags, Menu and Level, so the one object serves the menu and the game in play.
    EXPECT_EQ(jukebox->tags, ObjectTag::Menu | ObjectTag::Level);
    const auto& updated = UpdateManager::Instance()->gameObjects;
    // Unlike the menu picture, the Jukebox has to be registered for updates.
    EXPECT_NE(std::find(updated.begin(), updated.end(), jukebox), updated.end());
    const auto audio = jukebox->GetComponent<AudioComponent>();
    ASSERT_NE(audio, nullptr);
    // Compared as pointers, so the playlist must hold the registered tracks themselves, in this
    // order.
    const std::vector<std::shared_ptr<sf::Music>> expected = {
        assets->music.at("Track04"), assets->music.at("Track03"), assets->music.at("Track02"),
        assets->music.at("Track01"), assets->music.at("Track00")};
    EXPECT_EQ(audio->playlist, expected);
    EXPECT_EQ(audio->volume, 1.f) << "no volume setting was loaded";
    EXPECT_TRUE(audio->playing);
}

TEST_F(LoadAssetsTest, AMissingMapFailsThoughEverythingElseLoaded) {
    std::filesystem::remove(tree.root() / "assets/Maps/topdowntest01.tmx");

    // The result must be false, while the checks below show that the load did not give up on the
    // other assets or the fixed objects.
    EXPECT_FALSE(LoadAll());

    EXPECT_EQ(assets->guiTextures.size(), 12u);
    EXPECT_EQ(assets->music.size(), 5u);
    EXPECT_NE(Named("Jukebox"), nullptr);
    // The message names the map directory, not the file, and is logged as an error where a missing
    // picture or sound gives only a warning.
    EXPECT_TRUE(HasLineEndingWith(LinesOf(tree.ReadLog()), "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/"));
}

TEST_F(LoadAssetsTest, EachMissingFixedFileGivesOneWarningNamingItAndLoadingGoesOn) {
    // One picture, one button and one track, removed before loading.
    for (const char* file : {"Screens/Mainscreen.png", "Buttons/QuitButtonHover.png", "Audio/zarq02.wav"}) {
        std::filesystem::remove(tree.root() / "assets" / file);
    }

    ASSERT_TRUE(LoadAll());

    // The list is compared whole, so a second warning about the same file, or a different order,
    // fails the test.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              kWarning + "Couldn't load ../assets/Screens/Mainscreen.png; going on without it",
                              kWarning + "Couldn't load ../assets/Buttons/QuitButtonHover.png; going on without it",
                              kWarning + "Couldn't load ../assets/Audio/zarq02.wav; going on without it",
                          }));
    EXPECT_EQ(assets->guiTextures.size(), 12u);
    // The entry stays and its texture is empty, so code that asks for the button's picture by name
    // still finds one.
    EXPECT_EQ(assets->guiTextures.at("quitTextureHover")->getSize(), sf::Vector2u(0, 0));
    const auto menuSprite = Named("Mainmenu")->GetComponent<SpriteComponent>()->sprite;
    // An empty texture has size zero, which gives no factor to stretch by, so the scale must stay
    // at 1.
    EXPECT_EQ(menuSprite->getScale(), sf::Vector2f(1.f, 1.f)) << "nothing to stretch";
    EXPECT_EQ(Named("Gameover")->GetComponent<SpriteComponent>()->sprite->getScale(), sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(objects->players.size(), 1u) << "the level was built";
}

// A FIFO in a fixed file's place would block start-up in open() for good.
TEST_F(LoadAssetsTest, AFixedFileThatIsNotARegularFileIsOneWarningSayingSoAndLoadingGoesOn) {
    // One file for each kind of loading: the bullet picture, a screen, a button, a streamed track
    // and a sound. The font follows below, as its path is set separately.
    const std::vector<std::string> files = {"Projectile/projectile.png", "Screens/Mainscreen.png",
                                            "Buttons/QuitButtonHover.png", "Audio/zarq02.wav", "Audio/hit.wav"};
    for (const std::string& file : files) {
        const auto path = tree.root() / "assets" / file;
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << file;
    }
    const auto font = tree.root() / "font-fifo.ttf";
    ASSERT_EQ(mkfifo(font.c_str(), 0644), 0);
    // Must be set before LoadAll, which reads the font from this path.
    assets->fontPath = font.string();

    ASSERT_TRUE(LoadAll());

    const std::string notRegular = ": not a regular file";
    // Six warnings for six FIFOs, in loading order. Each ends with what the loss means for the
    // player: plain discs for bullets, no text without the font, and otherwise simply going on
    // without the file.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              kWarning + "Couldn't load ../assets/Projectile/projectile.png" + notRegular +
                                  "; bullets are drawn as plain discs",
                              kWarning + "Couldn't load ../assets/Screens/Mainscreen.png" + notRegular +
                                  "; going on without it",
                              kWarning + "Couldn't load ../assets/Buttons/QuitButtonHover.png" + notRegular +
                                  "; going on without it",
                              kWarning + "Couldn't load ../assets/Audio/zarq02.wav" + notRegular +
                                  "; going on without it",
                              kWarning + "Couldn't load ../assets/Audio/hit.wav" + notRegular + "; going on without it",
                              kWarning + "Couldn't load font at: " + font.string() + notRegular +
                                  "; the game shows no text",
                          }));
    EXPECT_EQ(assets->music.size(), 5u) << "the empty track keeps its place in the playlist";
    // Track02 comes from zarq02.wav, the FIFO, and is empty, while its neighbour Track01 plays as
    // usual.
    EXPECT_EQ(assets->music.at("Track02")->getDuration(), sf::Time::Zero);
    EXPECT_GT(assets->music.at("Track01")->getDuration(), sf::Time::Zero);
    EXPECT_EQ(objects->players.size(), 1u) << "the level was built";
}

// Music streams from its file and a font reads its glyphs as they are drawn:
// both keep their file open for as long as they are used.
TEST_F(LoadAssetsTest, MusicAndTheFontStillReadTheirFilesAfterLoading) {
    // A font outside the tree, so this test needs it installed at exactly this path.
    assets->fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ASSERT_TRUE(assets->LoadAssets());

    ASSERT_TRUE(assets->font);
    // The glyph is asked for only now, after loading, so a font whose file had been closed or
    // freed could not supply a width.
    EXPECT_GT(assets->font->getGlyph('W', 40, false).bounds.width, 0.f);
    const auto track = assets->music.at("Track00");
    track->play();
    // The offset advances on the audio side while the test waits, so it is polled; it passes zero
    // only once the track is really playing.
    EXPECT_TRUE(WaitUntil([&] { return track->getPlayingOffset() > sf::Time::Zero; }, std::chrono::seconds(20)));
    track->stop();
}

TEST_F(LoadAssetsTest, WithNoSoundDeviceNoTrackOrSoundIsMadeAndTheJukeboxHasNothingToPlay) {
    // Replaced before loading, so the load finds no device. The warnings below must then contain
    // this one line and nothing about single files.
    SoundDevice::probe = [] { return false; };

    ASSERT_TRUE(LoadAll());

    EXPECT_EQ(Warnings(), std::vector<std::string>{"[12:34:56][WARNING][SoundDevice]No sound device can be opened; "
                                                   "the game goes on without sound"});
    EXPECT_TRUE(assets->music.empty());
    EXPECT_TRUE(assets->sounds.empty());
    const auto jukebox = Named("Jukebox");
    ASSERT_NE(jukebox, nullptr);
    // The Jukebox is still built, with an empty playlist, so code that looks it up by name needs
    // no special case for a machine without sound.
    EXPECT_TRUE(jukebox->GetComponent<AudioComponent>()->playlist.empty());
    EXPECT_EQ(objects->players.size(), 1u) << "the level was built";
}

TEST_F(LoadAssetsTest, AMissingFontIsOneWarningAndLoadingGoesOnWithoutText) {
    // A path inside the tree where nothing was written, so it can't exist by chance.
    assets->fontPath = (tree.root() / "no-such-font.ttf").string();

    ASSERT_TRUE(LoadAll());

    EXPECT_EQ(Warnings(), std::vector<std::string>{kWarning + "Couldn't load font at: " + assets->fontPath +
                                                   "; the game shows no text"});
    // A missing font leaves a null pointer, while a missing picture leaves an empty texture, so
    // users of the font have to test it before drawing text.
    EXPECT_FALSE(assets->font);
    EXPECT_EQ(objects->players.size(), 1u) << "the level was built";
}

TEST_F(LoadAssetsTest, AMissingBulletPictureGivesPlainVisibleDiscsOfTheUsualSize) {
    std::filesystem::remove(tree.root() / "assets/Projectile/projectile.png");

    ASSERT_TRUE(LoadAll());

    EXPECT_EQ(Warnings(), std::vector<std::string>{kWarning +
                                                   "Couldn't load ../assets/Projectile/projectile.png; bullets are "
                                                   "drawn as plain discs"});
    const auto& texture = *assets->textures.at("Bullet");
    // ASSERT, because the pixels read below lie inside the image only if it has this size.
    ASSERT_EQ(texture.getSize(), sf::Vector2u(16, 16));
    const sf::Image disc = texture.copyToImage();
    // In the 16 by 16 picture the centre is solid white, the disc reaches the top edge at (8, 0),
    // and the corner is fully transparent. A plain white square would fail the last of these.
    EXPECT_EQ(disc.getPixel(8, 8), sf::Color::White) << "centre";
    EXPECT_EQ(disc.getPixel(8, 0).a, 255) << "rim at the top";
    EXPECT_EQ(disc.getPixel(0, 0).a, 0) << "corner";

    // A bullet as the game draws it, over a grey floor.
    const auto bullet = objects->bullets.front()->GetComponent<SpriteComponent>();
    // The sprite is put at (20, 20) and that same pixel is checked below. It is white only if the
    // sprite is centred on its position: drawn from its top-left corner, the disc's transparent
    // corner would fall there and the grey floor would show.
    bullet->sprite->setPosition(20.f, 20.f);
    Canvas canvas(40, 40, sf::Color(90, 90, 90));
    bullet->Draw(canvas.target());
    EXPECT_EQ(canvas.PixelAt(20, 20), sf::Color::White);
}
