// What the install puts in place for the desktop (menu entry, metainfo, icons,
// manual page) and the .deb that CPack makes of it, checked with the tools a
// distribution checks them with.

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "support/ProgramRun.h"
#include "support/ScratchInstall.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

// The menu entry, metainfo and icon files are all named after this id, and the Icon key and
// metainfo id must equal it, so one spelling ties them together.
const char* const kAppId = "org.tandrel.Tandrel";
const int kIconSizes[] = {64, 128, 256, 512};

// Lines of a validator's report that start with one of these tags say what is wrong.
bool ReportsProblems(const std::string& report, const std::vector<std::string>& tags) {
    for (const auto& line : LinesOf(report)) {
        for (const auto& tag : tags) {
            // A match at position 0 only: "E: text" counts for the tag "E:", while the same
            // letters further along a line do not. An empty report has no problems.
            if (line.rfind(tag, 0) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The value of `key` in a desktop entry; empty when it has none.
std::string EntryValue(const std::string& entry, const std::string& key) {
    for (const auto& line : LinesOf(entry)) {
        // The "=" is part of the prefix, so asking for "Exec" passes over "TryExec=" and longer
        // keys. The first match in the file wins, whichever group it stands in.
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

// A throw-away folder for a test's files, removed at the end.
class Scratch {
public:
    Scratch() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the path can
        // be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "tandrel-package-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        path = pattern;
    }
    ~Scratch() {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // would end the program if it left a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The .deb made by CPack from this build into `folder`; empty when that failed.
fs::path BuildPackage(const fs::path& folder) {
    const ProgramRun run = RunToEnd({TANDREL_CPACK, "-G", "DEB", "-B", folder.string(), "--config",
                                     (fs::path(TANDREL_BUILD_DIR) / "CPackConfig.cmake").string()});
    // A failed run is recorded but does not stop the function, so the callers must check for an
    // empty path before using the result.
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The first .deb found is returned and directory order is unspecified, so the folder
        // should hold no other package.
        if (entry.path().extension() == ".deb") {
            return entry.path();
        }
    }
    ADD_FAILURE() << "cpack made no .deb:\n" << run.output << run.errors;
    return {};
}

// Mode is the ten-character text of a listing, such as "-rw-r--r--"; size is in bytes.
struct PackedFile {
    std::string mode;
    std::uintmax_t size;
};

// `dpkg-deb -c`: every entry by its path from "/" (folders end with "/").
std::map<std::string, PackedFile> PackageContents(const fs::path& deb) {
    const ProgramRun run = RunToEnd({"dpkg-deb", "-c", deb.string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::map<std::string, PackedFile> contents;
    for (const auto& line : LinesOf(run.output)) {
        std::istringstream fields(line);
        std::string mode, owner, date, time, path;
        std::uintmax_t size = 0;
        // Fields are split at white space: mode, owner and group, size, date, time, path. This
        // relies on paths without spaces, as a path is read only up to the first one.
        fields >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        // The entry for the root itself is skipped. The others lose their leading "./", so
        // "./usr/games/tandrel" becomes "usr/games/tandrel", the form the install's own listing is
        // compared in.
        if (path != "./") {
            contents[path.substr(2)] = {mode, size};
        }
    }
    return contents;
}

std::string ControlField(const fs::path& deb, const std::string& field) {
    const ProgramRun run = RunToEnd({"dpkg-deb", "--field", deb.string(), field});
    EXPECT_EQ(run.status, 0) << run.errors;
    // Keeps the first line only. If there is no newline, find gives npos and substr returns the
    // whole output.
    return run.output.substr(0, run.output.find('\n'));
}

// The libraries the program names itself (not those they pull in), each
// with the package that ships it on this system.
std::map<std::string, std::string> LibraryPackages(const fs::path& program) {
    // Two tools are joined here: readelf gives the names the program asks for directly but no
    // paths, while ldd gives paths but also lists the libraries those pull in.
    const ProgramRun needed = RunToEnd({"readelf", "--dynamic", program.string()});
    const ProgramRun resolved = RunToEnd({"ldd", program.string()});
    std::map<std::string, std::string> where;
    // Takes name and path from a line such as "libx.so.1 => /lib/libx.so.1 (0x...)". Lines without
    // an arrow, such as the loader's, do not match.
    static const std::regex kResolved(R"(^\s*(\S+) => (\S+) )");
    for (const auto& line : LinesOf(resolved.output)) {
        std::smatch match;
        if (std::regex_search(line, match, kResolved)) {
            where[match[1]] = match[2];
        }
    }
    std::map<std::string, std::string> packages;
    // Takes the name between the brackets: "(NEEDED) Shared library: [libx.so.1]" gives
    // "libx.so.1".
    static const std::regex kNeeded(R"(\(NEEDED\).*\[(.+)\])");
    for (const auto& line : LinesOf(needed.output)) {
        std::smatch match;
        if (!std::regex_search(line, match, kNeeded)) {
            continue;
        }
        const std::string library = match[1];
        // Packages name their files under /usr or under / (from before the merge of the two).
        for (const std::string& path : {where[library], "/usr" + where[library]}) {
            const ProgramRun owner = RunToEnd({"dpkg-query", "--search", path});
            if (owner.status == 0) {
                // Cutting at the first colon drops the architecture: "libx1:amd64:
                // /usr/lib/libx.so.1" gives "libx1", the form of the names from DependencyNames.
                packages[library] = owner.output.substr(0, owner.output.find_first_of(":\n"));
                break;
            }
        }
        // If no package was found, the lookup here inserts an empty name, so the library stays in
        // the result and is not silently dropped.
        EXPECT_FALSE(packages[library].empty()) << "no package ships " << library << " (" << where[library] << ")";
    }
    return packages;
}

std::set<std::string> DependencyNames(const std::string& depends) {
    std::set<std::string> names;
    // A name counts at the start or after a comma, and ends at the first character outside the
    // set. "liba1 (>= 2), libb | libc" gives "liba1" and "libb": version limits are skipped, and
    // so are alternatives after a bar.
    static const std::regex kName(R"((?:^|,)\s*([a-z0-9][a-z0-9+.-]*))");
    for (auto match = std::sregex_iterator(depends.begin(), depends.end(), kName); match != std::sregex_iterator();
         ++match) {
        names.insert((*match)[1]);
    }
    return names;
}

}  // namespace

TEST(Package, TheMenuEntryMetainfoIconsAndManualPagePassTheirCheckersAndAgreeWithEachOther) {
    const ScratchInstall install;
    ASSERT_TRUE(install.Installed()) << install.Report();
    const fs::path share = install.root() / "usr/share";
    const fs::path desktop = share / "applications" / (std::string(kAppId) + ".desktop");
    const fs::path metainfo = share / "metainfo" / (std::string(kAppId) + ".metainfo.xml");

    const ProgramRun desktopCheck = RunToEnd({"desktop-file-validate", desktop.string()});
    EXPECT_EQ(desktopCheck.status, 0) << desktopCheck.output << desktopCheck.errors;
    // The validator can print warnings and still exit with 0, so silence is required as well.
    EXPECT_EQ(desktopCheck.output + desktopCheck.errors, "");
    // With --no-net the addresses in the metainfo are not fetched; the screenshots are looked up
    // in the source tree further down instead.
    const ProgramRun metainfoCheck = RunToEnd({"appstreamcli", "validate", "--no-net", metainfo.string()});
    EXPECT_EQ(metainfoCheck.status, 0) << metainfoCheck.output << metainfoCheck.errors;
    EXPECT_FALSE(ReportsProblems(metainfoCheck.output, {"E:", "W:"})) << metainfoCheck.output;

    const std::string entry = ReadWholeFile(desktop);
    // The entry must hold the bare program name, with no folder and no arguments, which leaves
    // finding it to the search path.
    EXPECT_EQ(EntryValue(entry, "Exec"), install.Program().filename().string());
    EXPECT_EQ(EntryValue(entry, "Icon"), kAppId);
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        sf::Image icon;
        // Stops the test on failure, since an icon that did not load has no size worth comparing.
        ASSERT_TRUE(icon.loadFromFile((share / "icons/hicolor" / folder / "apps" / (std::string(kAppId) + ".png")).string()))
            << folder;
        EXPECT_EQ(icon.getSize(), sf::Vector2u(size, size)) << folder;
    }

    const std::string info = ReadWholeFile(metainfo);
    EXPECT_NE(info.find("<id>" + std::string(kAppId) + "</id>"), std::string::npos);
    EXPECT_NE(info.find("<launchable type=\"desktop-id\">" + desktop.filename().string() + "</launchable>"),
              std::string::npos);
    // The closing quote is part of the search, so a version 1.2 is not satisfied by an entry for
    // 1.20.
    EXPECT_NE(info.find("<release version=\"" + std::string(TANDREL_VERSION) + "\""), std::string::npos)
        << "the newest release is not this version";
    EXPECT_NE(info.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
    for (const char* screenshot : {"menu.png", "play-four-players.png"}) {
        EXPECT_NE(info.find("/docs/" + std::string(screenshot) + "</image>"), std::string::npos) << screenshot;
        EXPECT_TRUE(fs::exists(fs::path(TANDREL_SOURCE_DIR) / "docs" / screenshot)) << screenshot;
    }

    // The fixed width keeps line breaks the same on every terminal, so the phrases sought below
    // are not split differently from run to run. Formatting warnings go to stderr, which is why
    // that must be empty too.
    const ProgramRun manual =
        RunToEnd({"man", "--warnings", "--local-file", (share / "man/man6/tandrel.6.gz").string()}, {"MANWIDTH=80"});
    EXPECT_EQ(manual.status, 0) << manual.errors;
    EXPECT_EQ(manual.errors, "") << "the manual page has formatting faults";
    for (const char* named : {"--settings FILE", "Tandrel " TANDREL_VERSION, "~/.config/tandrel/settings.txt"}) {
        EXPECT_NE(manual.output.find(named), std::string::npos) << named << " is not in the manual page";
    }

    const ProgramRun changelog = RunToEnd({"gzip", "-dc", (share / "doc/tandrel/changelog.gz").string()});
    // Found at position 0 means the changelog begins with this version's entry; an older position
    // in the file is not enough.
    EXPECT_EQ(changelog.output.rfind("tandrel (" + std::string(TANDREL_VERSION) + ") ", 0), 0u)
        << "the changelog's newest entry is not this version";
}

TEST(Package, TheDebHoldsWhatTheInstallPutsInPlaceDependsOnTheLibrariesTheGameUsesAndPassesLintian) {
    const ScratchInstall install;
    ASSERT_TRUE(install.Installed()) << install.Report();
    const Scratch scratch;
    const fs::path deb = BuildPackage(scratch.path);
    ASSERT_FALSE(deb.empty());

    const auto packed = PackageContents(deb);
    const auto installed = install.Contents();
    std::set<std::string> packedPaths, installedPaths;
    for (const auto& [path, file] : packed) {
        packedPaths.insert(path);
    }
    for (const auto& [path, size] : installed) {
        installedPaths.insert(path);
    }
    // Comparing whole sets catches both files missing from the package and files it adds, folders
    // included.
    EXPECT_EQ(packedPaths, installedPaths);
    // The path relative to the install root, so it can be compared with the keys of the package
    // listing.
    const std::string program = fs::relative(install.Program(), install.root()).generic_string();
    for (const auto& [path, file] : packed) {
        const bool folder = path.back() == '/';
        // Folders and the program are open to all for reading and executing, and writable by the
        // owner alone; other files have no execute bit.
        EXPECT_EQ(file.mode, folder ? "drwxr-xr-x" : path == program ? "-rwxr-xr-x" : "-rw-r--r--") << path;
        // The program is packed stripped of its debugging sections.
        if (!folder && path != program && installed.count(path)) {
            EXPECT_EQ(file.size, installed.at(path)) << path;
        }
    }

    EXPECT_EQ(ControlField(deb, "Package"), "tandrel");
    EXPECT_EQ(ControlField(deb, "Version"), TANDREL_VERSION);
    EXPECT_EQ(ControlField(deb, "Section"), "games");
    const std::set<std::string> depends = DependencyNames(ControlField(deb, "Depends"));
    // One direction only: each library's package must be among the dependencies, but the package
    // may depend on more.
    for (const auto& [library, package] : LibraryPackages(install.Program())) {
        EXPECT_EQ(depends.count(package), 1u) << library << " comes with " << package << ", which is not a dependency";
    }
    // A font is not linked into the program, so the library search cannot find it and it has to be
    // named here.
    EXPECT_EQ(depends.count("fonts-dejavu-core"), 1u) << "the font the game's text is drawn with";

    const ProgramRun lintian = RunToEnd({"lintian", "--fail-on", "error", deb.string()});
    // Only errors make lintian fail here; warnings are let through, and the tag search looks for
    // "E:" lines alone.
    EXPECT_EQ(lintian.status, 0) << lintian.output << lintian.errors;
    EXPECT_FALSE(ReportsProblems(lintian.output, {"E:"})) << lintian.output;
}

TEST(Package, TheDebInstallsIntoAFolderRunsFromThereAndIsRemovedWithoutATrace) {
    const ScratchInstall install;
    ASSERT_TRUE(install.Installed()) << install.Report();
    const Scratch scratch;
    const fs::path deb = BuildPackage(scratch.path);
    ASSERT_FALSE(deb.empty());

    // A dpkg database of its own, in which nothing else is installed.
    const fs::path system = scratch.path / "system";
    fs::create_directories(system / "var/lib/dpkg/updates");
    fs::create_directories(system / "var/lib/dpkg/info");
    // The temporary stream creates an empty file and closes it at once; an empty status file tells
    // dpkg that no package is installed.
    std::ofstream(system / "var/lib/dpkg/status");
    // --root moves both the target folder and the database, and --log keeps the record in the
    // scratch folder. The new database knows none of the dependencies, so without --force-depends
    // the package would not be configured.
    const std::vector<std::string> dpkg = {"dpkg", "--root=" + system.string(),
                                           "--log=" + (scratch.path / "dpkg.log").string(), "--force-depends"};
    auto withDpkg = [&](std::vector<std::string> arguments) {
        // The shared options go ahead of the action. The arguments are taken by value, so the
        // insertion changes a copy.
        arguments.insert(arguments.begin(), dpkg.begin(), dpkg.end());
        return RunToEnd(arguments);
    };
    const auto usrContents = [&] {
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(system)) {
            const std::string path = fs::relative(entry.path(), system).generic_string();
            // Leaves out dpkg's own database, which lies under var and remains after the removal.
            if (path.rfind("var", 0) != 0) {
                paths.insert(path + (entry.is_directory() ? "/" : ""));
            }
        }
        return paths;
    };

    const ProgramRun installing = withDpkg({"--install", deb.string()});
    // The later steps need the installed files, so a failure ends the test here.
    ASSERT_EQ(installing.status, 0) << installing.output << installing.errors;
    std::set<std::string> expected;
    for (const auto& [path, size] : install.Contents()) {
        expected.insert(path);
    }
    EXPECT_EQ(usrContents(), expected);
    // Started directly and not in a changed root, so it loads its libraries from the host system.
    const ProgramRun version = RunToEnd({(system / "usr/games/tandrel").string(), "--version"});
    EXPECT_EQ(version.output, "Tandrel " TANDREL_VERSION "\n");

    const ProgramRun removing = withDpkg({"--purge", "tandrel"});
    EXPECT_EQ(removing.status, 0) << removing.output << removing.errors;
    // The test itself created only var, so even an empty usr folder left by the removal would show
    // up here.
    EXPECT_EQ(usrContents(), std::set<std::string>{}) << "the removal left files behind";
}
