/*
 * Reads files byte for byte and examines text by its lines and endings, keeping no state between
 * calls.
 */
#include "support/TextLines.h"

#include <algorithm>
#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // Empty lines are kept, but a final line feed adds none: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first, as the subtraction would wrap round for an `end` longer than
    // the text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool HasLineEndingWith(const std::vector<std::string>& lines, const std::string& end) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return EndsWith(line, end); });
}
