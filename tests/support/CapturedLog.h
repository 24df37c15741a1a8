#pragma once

#include <string>
#include <vector>

#include "support/TempGameTree.h"

// A throw-away game tree with the log open in it and every line stamped with
// the same time, so that tests can compare whole lines.
class CapturedLog {
public:
    // The stamp that starts every line.
    static const char* const kStamp;

    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> Lines() const;
    // How many lines read exactly `line`.
    long Count(const std::string& line) const;

private:
    TempGameTree tree;
};
