/*
 * Runs CMake's install step at construction with DESTDIR set inside a fresh temporary folder,
 * keeps its result and output, and deletes the folder on destruction. A failed install does not
 * throw, so callers check for success before they rely on the paths or the listing.
 */
#include "support/ScratchInstall.h"

#include <unistd.h>

#include <stdexcept>

#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {
const char* const kPrefix = "/usr";
}  // namespace

ScratchInstall::ScratchInstall() {
    std::string folder = (fs::temp_directory_path() / "tandrel-install-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    scratch = folder;
    rootPath = scratch / "root";
    const ProgramRun run =
        RunToEnd({TANDREL_CMAKE, "--install", TANDREL_BUILD_DIR, "--prefix", kPrefix}, {"DESTDIR=" + rootPath.string()});
    // An empty status, from a run that timed out, compares unequal to 0 and so counts as not
    // installed.
    installed = run.status == 0;
    report = run.output + run.errors;
}

ScratchInstall::~ScratchInstall() {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

fs::path ScratchInstall::Program() const {
    // No leading slash here: appending an absolute path with / would replace rootPath.
    return rootPath / "usr/games/tandrel";
}

fs::path ScratchInstall::DataFolder() const {
    return rootPath / "usr/share/games/tandrel";
}

std::map<std::string, std::uintmax_t> ScratchInstall::Contents() const {
    std::map<std::string, std::uintmax_t> contents;
    for (const auto& entry : fs::recursive_directory_iterator(rootPath)) {
        const std::string path = fs::relative(entry.path(), rootPath).generic_string();
        if (entry.is_directory()) {
            contents[path + "/"] = 0;
        } else {
            contents[path] = entry.file_size();
        }
    }
    return contents;
}
