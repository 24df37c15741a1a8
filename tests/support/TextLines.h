#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The whole of a file; empty if it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// The text split at line feeds, without them.
std::vector<std::string> LinesOf(const std::string& text);
bool EndsWith(const std::string& text, const std::string& end);
bool HasLineEndingWith(const std::vector<std::string>& lines, const std::string& end);
