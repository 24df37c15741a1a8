/*
 * Checks the command line from two sides: word lists are handed straight to CommandLine, and then
 * the built program is run and its exit status and both output streams are compared. The first
 * table fixes how options combine and which words are refused; the second shows that the program
 * passes those answers on. The usage line is written out here once and used by both the run table
 * and the help test.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProgramRun.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {
// Spelled out instead of taken from CommandLine::kUsage, so that a change to the class's text
// fails here until this copy is changed too.
const std::string kUsageLine = "Usage: tandrel [--help] [--version] [--settings FILE] [--replay FILE]";
}  // namespace

TEST(CommandLine, OptionsAreReadInOrderAndTheFirstWordNotUnderstoodRefusesTheLine) {
    using Action = CommandLine::Action;
    // The replay file stands last and has a default, so rows that do not concern replays can leave
    // it out.
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::string settingsFile;
        std::string refusal;
        std::string replayFile = "";
    } cases[] = {
        {{}, Action::Play, "", ""},
        {{"--replay", "round.replay"}, Action::Play, "", "", "round.replay"},
        {{"--replay=round.replay"}, Action::Play, "", "", "round.replay"},
        {{"--settings", "a.txt", "--replay", "r.replay"}, Action::Play, "a.txt", "", "r.replay"},
        {{"--replay"}, Action::Refuse, "", "option '--replay' needs a file name"},
        {{"--replay="}, Action::Refuse, "", "option '--replay' needs a file name"},
        {{"--replay", "r.replay", "extra"}, Action::Refuse, "", "unexpected argument 'extra'"},
        {{"--help"}, Action::ShowHelp, "", ""},
        {{"--version"}, Action::ShowVersion, "", ""},
        {{"--settings", "my.txt"}, Action::Play, "my.txt", ""},
        {{"--settings=my.txt"}, Action::Play, "my.txt", ""},
        {{"--settings", "a.txt", "--settings", "b.txt"}, Action::Play, "b.txt", ""},
        // A file name may look like an option; it is the word after --settings.
        {{"--settings", "--help"}, Action::Play, "--help", ""},
        {{"--settings", "a.txt", "--version"}, Action::ShowVersion, "a.txt", ""},
        {{"--help", "--bogus"}, Action::ShowHelp, "", ""},
        {{"--bogus", "--help"}, Action::Refuse, "", "unknown option '--bogus'"},
        {{"-h"}, Action::Refuse, "", "unknown option '-h'"},
        {{"--Help"}, Action::Refuse, "", "unknown option '--Help'"},
        {{"--settingsfile", "a.txt"}, Action::Refuse, "", "unknown option '--settingsfile'"},
        {{"--settings"}, Action::Refuse, "", "option '--settings' needs a file name"},
        {{"--settings="}, Action::Refuse, "", "option '--settings' needs a file name"},
        {{"--settings", ""}, Action::Refuse, "", "option '--settings' needs a file name"},
        {{"--settings", "a.txt", "map.tmx"}, Action::Refuse, "", "unexpected argument 'map.tmx'"},
        {{"play"}, Action::Refuse, "", "unexpected argument 'play'"},
    };
    for (const auto& entry : cases) {
        std::string line;
        // Each word gets its own brackets in the trace, so an empty argument shows as [] and a
        // word with spaces cannot pass for two.
        for (const auto& argument : entry.arguments) {
            line += " [" + argument + "]";
        }
        SCOPED_TRACE("tandrel" + line);
        const CommandLine command(entry.arguments);
        EXPECT_EQ(command.action, entry.action);
        EXPECT_EQ(command.settingsFile, entry.settingsFile);
        EXPECT_EQ(command.refusal, entry.refusal);
        EXPECT_EQ(command.replayFile, entry.replayFile);
    }
}

// The real program, as a shell starts it: these need no display and write no log.
TEST(CommandLine, TheGameAnswersHelpVersionAndARefusedLineWithTheDocumentedTextAndStatus) {
    TempGameTree tree;
    const std::vector<std::string> noDisplay = {"DISPLAY="};
    // A refusal goes to the error stream as "tandrel: ", the reason and the usage line, with
    // nothing on standard output. One row names kRefusedStatus and the others say 2, which
    // together hold the constant to 2. The help row compares against HelpText itself, so the
    // wording is left to the help test.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output;
        std::string errors;
    } cases[] = {
        {{"--help"}, 0, CommandLine::HelpText(), ""},
        {{"--version"}, 0, std::string("Tandrel ") + TANDREL_VERSION + "\n", ""},
        {{"--bogus"}, CommandLine::kRefusedStatus, "", "tandrel: unknown option '--bogus'\n" + kUsageLine + "\n"},
        {{"--settings"}, 2, "", "tandrel: option '--settings' needs a file name\n" + kUsageLine + "\n"},
        {{"extra"}, 2, "", "tandrel: unexpected argument 'extra'\n" + kUsageLine + "\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.arguments.front());
        // The program's own path comes first, as in any argv; the options follow it.
        std::vector<std::string> arguments = {TANDREL_BINARY};
        arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
        const ProgramRun run = RunToEnd(arguments, noDisplay);
        EXPECT_EQ(run.status, entry.status);
        EXPECT_EQ(run.output, entry.output);
        EXPECT_EQ(run.errors, entry.errors);
    }
    // Looked at after all the runs, so a log folder made by any one of them is caught.
    EXPECT_FALSE(fs::exists(tree.root() / "logs")) << "answering the command line opened the log";
}

TEST(CommandLine, TheHelpStartsWithTheUsageLineAndNamesEveryOptionAndTheUsersFiles) {
    const std::vector<std::string> lines = LinesOf(CommandLine::HelpText());
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), kUsageLine);
    EXPECT_EQ(CommandLine::kUsage, kUsageLine);
    // Each text may stand anywhere in the help; only the usage line has a fixed place.
    for (const char* named : {"--help", "--version", "--settings FILE", "--replay FILE",
                              "$XDG_DATA_HOME/tandrel/replays", "$XDG_CONFIG_HOME/tandrel/settings.txt",
                              "$XDG_STATE_HOME/tandrel/Release.log", "../config/settings.txt"}) {
        EXPECT_NE(CommandLine::HelpText().find(named), std::string::npos) << named;
    }
}
