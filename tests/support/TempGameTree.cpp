/*
 * Creates a uniquely named folder and makes its bin the working directory of the whole process;
 * the other methods fill or read the tree around it. Relative paths elsewhere in the process
 * change meaning while a tree exists, and nested trees must be destroyed in reverse order to get
 * the first directory back.
 */
#include "support/TempGameTree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempGameTree::TempGameTree() : previousDirectory(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tandrel-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in this string, so the real path is known only
    // after the call.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    rootPath = pattern;
    fs::create_directories(rootPath / "bin");
    fs::current_path(rootPath / "bin");
}

TempGameTree::~TempGameTree() {
    std::error_code ignored;
    // Leaves the tree before deleting it. The error_code overloads keep a failure of either step
    // from throwing out of the destructor.
    fs::current_path(previousDirectory, ignored);
    fs::remove_all(rootPath, ignored);
}

void TempGameTree::WriteFile(const std::string& relativePath, const std::string& contents) const {
    const fs::path path = rootPath / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void TempGameTree::CopyShippedSettings() const {
    fs::create_directories(rootPath / "config");
    fs::copy_file(fs::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt", rootPath / "config" / "settings.txt",
                  fs::copy_options::overwrite_existing);
}

void TempGameTree::LinkShippedAssets() const {
    // Writing to a file under this link would change the shipped one.
    fs::create_directory_symlink(fs::path(TANDREL_SOURCE_DIR) / "assets", rootPath / "assets");
}

void TempGameTree::CopyShippedAssets() const {
    fs::copy(fs::path(TANDREL_SOURCE_DIR) / "assets", rootPath / "assets", fs::copy_options::recursive);
}

fs::path TempGameTree::CopyShippedBinary() const {
    const fs::path copy = rootPath / "bin" / fs::path(TANDREL_BINARY).filename();
    fs::copy_file(TANDREL_BINARY, copy, fs::copy_options::overwrite_existing);
    return copy;
}

std::string TempGameTree::ReadLog() const {
    // A log that does not exist yet reads as an empty string.
    std::ifstream in(rootPath / "logs" / "Release.log");
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}
