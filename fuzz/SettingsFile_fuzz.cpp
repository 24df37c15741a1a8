// Any settings file loads or is refused; a file past the size limit is
// always refused. Saving what was read changes no byte of the file, and
// saving one changed setting changes that setting alone: read back, every
// other key has its value as before. Nothing else may happen (no crash,
// exception, leak or undefined behaviour).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/SettingsFile.h"
#include "core/SettingsManager.h"
#include "support/TempGameTree.h"

namespace {

using Entries = std::map<std::string, std::string>;

const char* const kChangedValue = "changed by the fuzzer";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Entries ReadBack(const std::string& path) {
    SettingsFile file;
    file.fileName = path;
    if (!file.Read()) {
        std::abort();
    }
    return file.entries;
}

// Control characters as \xNN, lines kept, so a failing file can be read.
std::string Escaped(const std::string& text) {
    std::string shown;
    for (const unsigned char c : text) {
        if (c == '\n' || (c >= 0x20 && c < 0x7f)) {
            shown += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        }
    }
    return shown;
}

void Fail(const char* what, const std::string& before, const std::string& after) {
    std::fprintf(stderr, "%s\nbefore:\n%s\nafter:\n%s\n", what, Escaped(before).c_str(), Escaped(after).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempGameTree tree;
    const std::string path = (tree.root() / "config" / "settings.txt").string();
    const std::string input(reinterpret_cast<const char*>(data), size);
    tree.WriteFile("config/settings.txt", input);

    SettingsManager* settings = SettingsManager::Instance();
    SettingsFile& file = settings->file;
    // What is fuzzed is the text; flushing to disk would only make each run slow.
    file.steps.sync = [](int) { return 0; };
    file.steps.syncFolder = [](const char*) { return 0; };
    const bool loaded = settings->Load();
    if (size > SettingsFile::kMaxBytes) {
        if (loaded || file.Problem().empty()) {
            Fail("a file past the size limit was read", input, "");
        }
        return 0;
    }
    if (!file.Problem().empty()) {
        Fail("a file within the size limit was not read", input, file.Problem());
    }
    const Entries read = file.entries;

    if (!file.Save() || ReadAll(path) != input) {
        Fail("saving what was read changed the file", input, ReadAll(path));
    }

    const std::string key = read.empty() ? "fps" : read.begin()->first;
    file.Set(key, kChangedValue);
    if (!file.Save()) {
        Fail("saving a changed setting failed", input, file.Problem());
    }
    const std::string changed = ReadAll(path);
    Entries expected = read;
    expected[key] = kChangedValue;
    if (ReadBack(path) != expected) {
        Fail("saving a changed setting changed other settings", input, changed);
    }
    file.entries = expected;
    if (!file.Save() || ReadAll(path) != changed) {
        Fail("a second save changed the file", changed, ReadAll(path));
    }
    return 0;
}
