#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program started by a test, in the test's working directory, with extra
// environment variables and its output sent to files (or /dev/null). Killed
// when it goes out of scope if it is still running.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment;  // "NAME=value", in place of the test's own of that name
        std::string stdoutPath = "/dev/null";
        std::string stderrPath = "/dev/null";
    };

    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();
    // The exit status, or nothing if the program is still running after `timeout`
    // (a program ended by a signal gives 128 + the signal number).
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    std::optional<int> exitStatus;
};
