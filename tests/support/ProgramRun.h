#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program run to its end with what it wrote, for tools and the game's
// command line alike.
struct ProgramRun {
    // Nothing if it was still running at the time-out (it is then killed).
    std::optional<int> status;
    std::string output;
    std::string errors;
};

// Runs `arguments` in the test's working directory; `environment` holds
// "NAME=value" entries in place of the test's own.
ProgramRun RunToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                    std::chrono::milliseconds timeout = std::chrono::minutes(2));
