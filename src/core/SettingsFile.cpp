#include "core/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "core/Debug.h"
#include "core/RegularFile.h"

namespace {

void ReportOpenFailure(const std::string& fileName, const char* purpose) {
    std::cerr << "Error: Unable to open settings file \"" << fileName << "\" for " << purpose << "!" << std::endl;
}

// A file saved on Windows ends its lines in "\r\n"; the "\r" is not part of the value.
void StripCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

// The new contents are written here first and then renamed over the file, so
// a crash or a full disk during a save never leaves the user's file cut short.
const char* const kSavingSuffix = ".saving";
const mode_t kNewFileMode = 0644;

// Saving through a symbolic link replaces the file it points at, not the link.
std::string SaveTarget(const std::string& fileName) {
    std::error_code error;
    if (std::filesystem::is_symlink(fileName, error)) {
        const auto target = std::filesystem::canonical(fileName, error);
        if (!error) {
            return target.string();
        }
    }
    return fileName;
}

bool WriteAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

}  // namespace

SettingsFile::~SettingsFile() {
    if (modified) {
        modified = false;
        Save();
    }
}

bool SettingsFile::Read() {
    // Only a regular file: a FIFO here would block start-up for good.
    RegularFile file;
    std::vector<char> bytes;
    if (!file.Open(fileName) || !file.ReadAll(bytes)) {
        ReportOpenFailure(fileName, "reading");
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        StripCarriageReturn(line);
        auto [key, value] = ParseLine(line);
        if (!key.empty()) {
            entries[key] = value;
        }
    }
    changedKeys.clear();
    modified = false;
    return true;
}

void SettingsFile::Set(const std::string& key, const std::string& value) {
    entries[key] = value;
    changedKeys.insert(key);
    modified = true;
}

void SettingsFile::Get(const std::string& key, std::string& value) const {
    const auto entry = entries.find(key);
    if (entry != entries.end()) {
        value = entry->second;
    }
}

bool SettingsFile::IsSeparator(char c) const {
    return c == '=' || std::isspace(c, locale);
}

std::pair<std::string, std::string> SettingsFile::ParseLine(const std::string& line) const {
    if (line.empty() || line[0] == '#') {
        return {};
    }
    std::size_t keyStart = 0;
    while (keyStart < line.size() && std::isspace(line[keyStart], locale)) {
        ++keyStart;
    }
    std::size_t keyEnd = keyStart;
    while (keyEnd < line.size() && !IsSeparator(line[keyEnd])) {
        ++keyEnd;
    }
    std::size_t valueStart = keyEnd;
    while (valueStart < line.size() && IsSeparator(line[valueStart])) {
        ++valueStart;
    }
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(valueStart)};
}

std::string SettingsFile::SavedText() const {
    std::vector<std::pair<std::string, std::string>> output;
    std::ifstream existing(fileName);
    if (existing.is_open()) {
        std::set<std::string> written;
        std::string line;
        while (std::getline(existing, line)) {
            StripCarriageReturn(line);
            auto [key, value] = ParseLine(line);
            if (key.empty()) {
                output.emplace_back(line, "");
            } else {
                const auto entry = entries.find(key);
                output.emplace_back(key, entry != entries.end() ? entry->second : value);
                written.insert(key);
            }
        }
        // A setting changed in the game that the user's file never had.
        for (const std::string& key : changedKeys) {
            if (!written.count(key)) {
                output.emplace_back(key, entries.at(key));
            }
        }
    } else {
        output.assign(entries.begin(), entries.end());
    }
    std::string text;
    for (const auto& [key, value] : output) {
        text += key;
        if (!value.empty()) {
            text += " = " + value;
        }
        text += '\n';
    }
    return text;
}

bool SettingsFile::SaveFailed(const std::string& temporary, const std::string& reason) const {
    ::unlink(temporary.c_str());
    Debug::Log<SettingsFile>("Couldn't save the settings to " + fileName + ": " + reason + "; the file is left as it was",
                             LogLevel::Error);
    return false;
}

bool SettingsFile::Save() {
    const std::string text = SavedText();
    const std::string target = SaveTarget(fileName);
    const std::string temporary = target + kSavingSuffix;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        const std::string reason = std::strerror(errno);
        ReportOpenFailure(fileName, "writing");
        return SaveFailed(temporary, reason);
    }
    // The user's own permissions survive the save.
    const bool written = (!exists || ::fchmod(descriptor, existing.st_mode & 07777) == 0) &&
                         WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
    const std::string writeError = std::strerror(errno);
    if (::close(descriptor) != 0 || !written) {
        return SaveFailed(temporary, written ? std::strerror(errno) : writeError);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return SaveFailed(temporary, std::strerror(errno));
    }
    return true;
}
