#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "support/WaitUntil.h"

extern char** environ;

namespace {

std::string NameOf(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

// The test's own environment with `overrides` in place of variables of the same
// name: a program reads the first of two equal names, so appending is not enough.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::set<std::string> overridden;
    for (const auto& variable : overrides) {
        overridden.insert(NameOf(variable));
    }
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (!overridden.count(NameOf(*variable))) {
            environment.emplace_back(*variable);
        }
    }
    environment.insert(environment.end(), overrides.begin(), overrides.end());
    // The whole game in a separate process, on a busy machine, now and then
    // crashed the leak checker's own thread as it stopped the game's many
    // driver threads at exit (status 23 with no leak named). Memory errors
    // still stop a sanitized game; leaks are checked in the tests' own
    // processes, which run the same code through the same start-up.
    if (!overridden.count("ASAN_OPTIONS") && !std::getenv("ASAN_OPTIONS")) {
        environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    }
    return environment;
}

std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options) {
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environment = MergedEnvironment(options.environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto argv = NullTerminated(argumentCopy);
    auto envp = NullTerminated(environment);
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid, SIGTERM);
        if (!WaitForExit(std::chrono::seconds(5))) {
            kill(pid, SIGKILL);
            WaitForExit(std::chrono::seconds(5));
        }
    }
}

bool ChildProcess::Running() {
    if (exitStatus) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) {
        return true;
    }
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    WaitUntil([this] { return !Running(); }, timeout);
    return exitStatus;
}
