#include "core/SettingsFile.h"

#include <fstream>
#include <iostream>
#include <vector>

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

}  // namespace

SettingsFile::~SettingsFile() {
    if (modified) {
        modified = false;
        Save();
    }
}

bool SettingsFile::Read() {
    std::ifstream in(fileName);
    if (!in.is_open()) {
        ReportOpenFailure(fileName, "reading");
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        StripCarriageReturn(line);
        auto [key, value] = ParseLine(line);
        if (!key.empty()) {
            entries[key] = value;
        }
    }
    modified = false;
    return true;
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

bool SettingsFile::Save() {
    std::vector<std::pair<std::string, std::string>> output;
    std::ifstream existing(fileName);
    if (existing.is_open()) {
        std::string line;
        while (std::getline(existing, line)) {
            StripCarriageReturn(line);
            auto [key, value] = ParseLine(line);
            if (key.empty()) {
                output.emplace_back(line, "");
            } else {
                const auto entry = entries.find(key);
                output.emplace_back(key, entry != entries.end() ? entry->second : value);
            }
        }
        existing.close();
    } else {
        output.assign(entries.begin(), entries.end());
    }

    std::ofstream out(fileName, std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        ReportOpenFailure(fileName, "writing");
        return false;
    }
    for (const auto& [key, value] : output) {
        out << key;
        if (!value.empty()) {
            out << " = " << value;
        }
        out << std::endl;
    }
    return true;
}
