#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// This build installed by `cmake --install` into a throw-away folder (as
// DESTDIR) under the prefix /usr, the layout the .deb unpacks to. Removed
// when it goes out of scope.
class ScratchInstall {
public:
    ScratchInstall();
    ~ScratchInstall();
    ScratchInstall(const ScratchInstall&) = delete;
    ScratchInstall& operator=(const ScratchInstall&) = delete;

    // Whether the install succeeded; `Report` holds what it said.
    bool Installed() const { return installed; }
    const std::string& Report() const { return report; }

    // The folder that stands for "/": the install lies in root()/usr.
    const std::filesystem::path& root() const { return rootPath; }
    std::filesystem::path Program() const;
    std::filesystem::path DataFolder() const;
    // Every file and folder under the root, by its path from the root
    // ("usr/games/tandrel"; folders end with "/"), with its size (0 for folders).
    std::map<std::string, std::uintmax_t> Contents() const;

private:
    std::filesystem::path scratch;
    std::filesystem::path rootPath;
    bool installed = false;
    std::string report;
};
