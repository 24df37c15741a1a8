#pragma once

#include <filesystem>
#include <string>

// A throw-away copy of the game's directory layout (root/bin, root/config,
// root/assets, ...) with the process working in root/bin, as the game does.
// The previous working directory comes back when it goes out of scope.
class TempGameTree {
public:
    TempGameTree();
    ~TempGameTree();
    TempGameTree(const TempGameTree&) = delete;
    TempGameTree& operator=(const TempGameTree&) = delete;

    const std::filesystem::path& root() const { return rootPath; }
    // Writes a file relative to the root, creating its directories.
    void WriteFile(const std::string& relativePath, const std::string& contents) const;
    // Copies the shipped settings file into root/config.
    void CopyShippedSettings() const;
    // Makes root/assets the game's own assets directory (a symbolic link).
    void LinkShippedAssets() const;
    // Copies the game's assets into root/assets, for a test that changes them.
    void CopyShippedAssets() const;
    // Copies the built game into root/bin; the path of the copy.
    std::filesystem::path CopyShippedBinary() const;
    // The whole of ../logs/Release.log as seen from root/bin.
    std::string ReadLog() const;

private:
    std::filesystem::path rootPath;
    std::filesystem::path previousDirectory;
};
