#include "gui/TextWrap.h"

namespace {

// Where `line` may break: just after its last blank or "/"; 0 when it has neither.
std::size_t LastBreak(const std::string& line) {
    const std::size_t at = line.find_last_of(" /");
    if (at == std::string::npos) {
        return 0;
    }
    return at + 1;
}

void TrimTrailingBlanks(std::string& line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
}

}  // namespace

std::string WrapText(const std::string& text, std::size_t lineLength) {
    std::string wrapped;
    std::string line;
    // A line begun by a break drops the blanks it starts with.
    bool broken = false;
    const auto finishLine = [&](std::string done) {
        TrimTrailingBlanks(done);
        wrapped += done + '\n';
    };
    for (const char c : text) {
        if (c == '\n') {
            finishLine(line);
            line.clear();
            broken = false;
            continue;
        }
        if (broken && line.empty() && c == ' ') {
            continue;
        }
        line += c;
        if (line.size() <= lineLength) {
            continue;
        }
        // The character just added may itself be the break: a blank past the end goes.
        if (c == ' ') {
            finishLine(line);
            line.clear();
            broken = true;
            continue;
        }
        const std::size_t cut = LastBreak(line.substr(0, line.size() - 1));
        if (cut > 0) {
            finishLine(line.substr(0, cut));
            line.erase(0, cut);
            broken = true;
        }
    }
    TrimTrailingBlanks(line);
    return wrapped + line;
}
