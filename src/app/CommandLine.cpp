/*
 * Turns the words after the program's name into an action, two optional file names and, for a
 * refused line, a reason. The constructor hands everything to Read, which walks the words once and
 * stops early at a help or version request or at a refusal. Running out of words leaves the action
 * at Play, with whatever files were named. Nothing is printed or opened here; the caller acts on
 * the fields.
 */
#include "app/CommandLine.h"

#include <iterator>

namespace {

const std::string kSettingsOption = "--settings";
// Built from the constant above it, so it has to stay below: constants in one file are initialised
// in order of definition.
const std::string kSettingsAssignment = kSettingsOption + "=";
const std::string kReplayOption = "--replay";
const std::string kReplayAssignment = kReplayOption + "=";

}  // namespace

const char* const CommandLine::kUsage = "Usage: tandrel [--help] [--version] [--settings FILE] [--replay FILE]";

CommandLine::CommandLine(const std::vector<std::string>& arguments) {
    Read(arguments);
}

void CommandLine::Read(const std::vector<std::string>& arguments) {
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        // Later words go unread, so "--help --fast" shows the help while "--fast --help" is
        // refused.
        if (*argument == "--help") {
            action = Action::ShowHelp;
            return;
        }
        if (*argument == "--version") {
            action = Action::ShowVersion;
            return;
        }
        // Takes both "--settings FILE" and "--settings=FILE". A longer word such as "--settingsX"
        // matches neither and ends up as an unknown option.
        if (*argument == kSettingsOption || argument->rfind(kSettingsAssignment, 0) == 0) {
            const bool joined = *argument != kSettingsOption;
            if (!joined && std::next(argument) == arguments.end()) {
                return Refuse("option '--settings' needs a file name");
            }
            // The increment steps over the file name so the loop does not read it as an option;
            // the check above guarantees there is a next word. That word is taken as it is, so
            // "--settings --help" names a file called "--help". Given twice, the last name wins.
            settingsFile = joined ? argument->substr(kSettingsAssignment.size()) : *++argument;
            // Catches "--settings=" and an empty quoted word, since an empty name would otherwise
            // pass for the option not being given.
            if (settingsFile.empty()) {
                return Refuse("option '--settings' needs a file name");
            }
            continue;
        }
        if (*argument == kReplayOption || argument->rfind(kReplayAssignment, 0) == 0) {
            const bool joined = *argument != kReplayOption;
            if (!joined && std::next(argument) == arguments.end()) {
                return Refuse("option '--replay' needs a file name");
            }
            replayFile = joined ? argument->substr(kReplayAssignment.size()) : *++argument;
            if (replayFile.empty()) {
                return Refuse("option '--replay' needs a file name");
            }
            continue;
        }
        // A lone "-" counts as an option here; an empty word falls through to the refusal below.
        if (argument->rfind("-", 0) == 0) {
            return Refuse("unknown option '" + *argument + "'");
        }
        return Refuse("unexpected argument '" + *argument + "'");
    }
}

// Drops names already read, so "--settings a.txt --fast" leaves no file set beside the refusal.
void CommandLine::Refuse(const std::string& reason) {
    action = Action::Refuse;
    refusal = reason;
    settingsFile.clear();
    replayFile.clear();
}

std::string CommandLine::HelpText() {
    return std::string(kUsage) +
           "\n"
           "Tandrel, a top-down arena game for one to four players on one keyboard.\n"
           "\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "  --settings FILE  read the settings from FILE and save changes to it\n"
           "  --replay FILE    watch the replay in FILE (Space pauses, 1, 2 and 4 set\n"
           "                   the speed, Escape leaves it for the menu)\n"
           "\n"
           "Installed, the game keeps its settings in $XDG_CONFIG_HOME/tandrel/settings.txt\n"
           "(~/.config/tandrel/settings.txt), made from the shipped file on the first\n"
           "start, and its log in $XDG_STATE_HOME/tandrel/Release.log\n"
           "(~/.local/state/tandrel/Release.log). Started from a source tree's bin/, it\n"
           "uses ../config/settings.txt and ../logs/Release.log instead.\n"
           "With fixed_step = TRUE every play is recorded, and the last 20 are kept in\n"
           "$XDG_DATA_HOME/tandrel/replays (~/.local/share/tandrel/replays; from a\n"
           "source tree, ../replays).\n";
}

std::string CommandLine::VersionText() {
    return std::string("Tandrel ") + TANDREL_VERSION + "\n";
}
