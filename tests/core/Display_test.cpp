/*
 * Checks that CanOpenDisplay follows the DISPLAY variable, using a private X server as the one
 * display that answers.
 */
#include "core/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/XSession.h"

namespace {

struct DisplayCase {
    const char* what;
    std::string display;
    bool reachable;
};

TEST(CanOpenDisplay, IsTrueOnlyForADisplayWithAServerBehindIt) {
    const XSession session;
    const std::vector<DisplayCase> cases = {
        {"a running private server", session.display(), true},
        {"DISPLAY set but empty", "", false},
        {"a display number no server holds", ":4711", false},
    };
    for (const auto& c : cases) {
        // The last argument makes setenv overwrite the value left by the case before; the unset
        // variable is tried last.
        setenv("DISPLAY", c.display.c_str(), 1);
        EXPECT_EQ(CanOpenDisplay(), c.reachable) << c.what;
    }
    unsetenv("DISPLAY");
    EXPECT_FALSE(CanOpenDisplay()) << "DISPLAY unset";
}

}  // namespace
