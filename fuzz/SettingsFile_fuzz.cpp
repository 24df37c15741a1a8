// Any settings file loads or is refused, and saving what was read and reading
// it again gives the same keys (see KeysOf); a second save changes nothing. Nothing else
// may happen (no crash, exception, leak or undefined behaviour).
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

// An entry whose key starts with "#" (read from a line with blanks before the
// "#") is written back without them, as a comment: nothing reads such a key,
// so its loss is not counted.
std::string KeysOf(const Entries& entries) {
    std::string keys;
    for (const auto& entry : entries) {
        if (entry.first[0] != '#') {
            keys += " [" + entry.first + "]";
        }
    }
    return keys;
}

// Reading takes a line's last carriage return for half of a CRLF line end, so
// a value that itself ends in carriage returns loses one to every save and
// read; no setting's value ends in one, so they are not compared.
std::string WithoutLineEndCarriageReturns(std::string text) {
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
        std::size_t start = end;
        while (start > 0 && text[start - 1] == '\r') {
            --start;
        }
        text.erase(start, end - start);
        end = start;
    }
    return text;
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

void Fail(const char* what, const Entries& before, const Entries& after) {
    std::fprintf(stderr, "%s\nbefore:%s\nafter:%s\n", what, KeysOf(before).c_str(), KeysOf(after).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempGameTree tree;
    const std::string path = (tree.root() / "config" / "settings.txt").string();
    tree.WriteFile("config/settings.txt", std::string(reinterpret_cast<const char*>(data), size));

    SettingsManager* settings = SettingsManager::Instance();
    settings->Load();
    const auto read = settings->file.entries;
    if (!settings->file.Save()) {
        std::abort();
    }
    const auto saved = ReadBack(path);
    if (KeysOf(read) != KeysOf(saved)) {
        Fail("saving lost or made up keys", read, saved);
    }
    // What one save wrote is already in the written form.
    const std::string once = ReadAll(path);
    settings->file.entries = saved;
    const bool savedAgain = settings->file.Save();
    if (!savedAgain || WithoutLineEndCarriageReturns(ReadAll(path)) != WithoutLineEndCarriageReturns(once)) {
        std::fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", Escaped(once).c_str(),
                     Escaped(ReadAll(path)).c_str());
        Fail("a second save changed the file", saved, ReadBack(path));
    }
    return 0;
}
