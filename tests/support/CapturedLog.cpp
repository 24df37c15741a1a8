/*
 * Opens the real log inside a temporary tree with its clock stopped, then reads the file back as
 * lines.
 */
#include "support/FixedClock.h"
#include "support/CapturedLog.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "core/Debug.h"

namespace {
const int kHour = 9;
const int kMinute = 5;
const int kSecond = 3;
const char* const kLogDirectory = "../logs/";
}  // namespace

// Must spell the same time as kHour, kMinute and kSecond.
const char* const CapturedLog::kStamp = "[09:05:03]";

CapturedLog::CapturedLog() {
    StopLogClockAt(kHour, kMinute, kSecond);
    Debug::logPath = kLogDirectory;
    if (!Debug::Init()) {
        throw std::runtime_error("cannot open the log");
    }
}

CapturedLog::~CapturedLog() {
    // Runs before the tree member is destroyed, so the log is closed while its directory still
    // exists.
    Debug::Close();
}

std::vector<std::string> CapturedLog::Lines() const {
    std::istringstream contents(tree.ReadLog());
    std::vector<std::string> lines;
    for (std::string line; std::getline(contents, line);) {
        lines.push_back(line);
    }
    return lines;
}

long CapturedLog::Count(const std::string& line) const {
    const std::vector<std::string> lines = Lines();
    return std::count(lines.begin(), lines.end(), line);
}
