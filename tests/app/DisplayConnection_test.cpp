/*
 * Points DISPLAY at one kind of server after another and checks whether a DisplayConnection opens
 * and what it gives as the problem. The private session and the server that never answers live for
 * the whole test, because their display names are used in the table.
 */
#include "app/DisplayConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/DeafXServer.h"
#include "support/XSession.h"

namespace {

const char* const kNoDisplay = "Cannot open a window: no display (DISPLAY names no reachable X server)";
const std::chrono::milliseconds kShortWait(300);

// An empty problem means the connection must open; any other text must be matched exactly.
struct DisplayCase {
    const char* what;
    std::string display;
    std::string problem;
};

TEST(DisplayConnection, OpensOnlyOnADisplayWithAServerThatAnswersAndSaysWhyNot) {
    const XSession session;
    const DeafXServer deaf;
    const std::vector<DisplayCase> cases = {
        {"a running private server", session.display(), ""},
        {"DISPLAY set but empty", "", kNoDisplay},
        {"a display number no server holds", ":4711", kNoDisplay},
        {"a server whose socket takes connections but never answers", deaf.display(),
         "Cannot open a window: the X server of DISPLAY " + deaf.display() + " does not answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the connection is built, as the constructor is given only the wait.
        setenv("DISPLAY", c.display.c_str(), 1);
        const DisplayConnection connection(kShortWait);
        EXPECT_EQ(connection.IsOpen(), c.problem.empty());
        EXPECT_EQ(connection.Problem(), c.problem);
    }
    // An unset variable is a different case from an empty one, yet must give the same message.
    unsetenv("DISPLAY");
    const DisplayConnection unset(kShortWait);
    EXPECT_FALSE(unset.IsOpen()) << "DISPLAY unset";
    EXPECT_EQ(unset.Problem(), kNoDisplay);
}

}  // namespace
