#pragma once

#include <string>
#include <vector>

// What the player asks for when starting the game from a shell:
//   tandrel [--help] [--version] [--settings FILE] [--replay FILE]
// Options are read in order; --help or --version ends the reading, and the
// first word that is not understood refuses the whole line.
class CommandLine {
public:
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };

    // The exit status of a refused command line, as shells and scripts expect.
    static constexpr int kRefusedStatus = 2;
    static const char* const kUsage;

    // `arguments` without the program's name.
    explicit CommandLine(const std::vector<std::string>& arguments);

    // The text of --help and of --version, each ending with a line feed.
    static std::string HelpText();
    static std::string VersionText();

    Action action = Action::Play;
    // The settings file named with --settings; empty for the usual one.
    std::string settingsFile;
    // The replay named with --replay, watched once the game has started; empty for none.
    std::string replayFile;
    // Why the line was refused, e.g. "unknown option '--fast'".
    std::string refusal;

private:
    void Read(const std::vector<std::string>& arguments);
    void Refuse(const std::string& reason);
};
