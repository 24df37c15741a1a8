/*
 * Forks, runs the scenario in the child and sends its text to the parent over a pipe; the exit
 * status tells the parent whether the text is complete. The parent reads to end of file before it
 * waits, because a child with more text than the pipe holds could not finish otherwise.
 */
#include "support/FreshProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

std::optional<std::string> RunInFreshProcess(const std::function<std::string()>& scenario) {
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(channel[0]);
        const bool sent = WriteAll(channel[1], scenario());
        close(channel[1]);
        _exit(sent ? 0 : 1);
    }
    // While the parent keeps its own write end open, ReadAll never sees end of file.
    close(channel[1]);
    std::string text = ReadAll(channel[0]);
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}
