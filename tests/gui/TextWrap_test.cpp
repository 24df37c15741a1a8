/*
 * Runs WrapText over a table of texts and line lengths and compares the whole result, so a
 * misplaced break shows.
 */
#include "gui/TextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WrapCase {
    const char* what;
    std::string text;
    std::size_t length;
    std::string wrapped;
};

// A blank at a break is dropped but a slash stays on its line: with 12 allowed, "/tmp/game/" (10)
// can't take "config/" (7), while "settings.txt" fits exactly.
TEST(WrapText, BreaksAtBlanksOrAfterSlashesSoNoLineIsLongerThanAsked) {
    const std::vector<WrapCase> cases = {
        {"short enough", "one two", 7, "one two"},
        {"one over", "one two", 6, "one\ntwo"},
        {"the blank at the break goes", "aaa bbb ccc", 4, "aaa\nbbb\nccc"},
        {"several blanks at the break go", "aaa   bbb", 4, "aaa\nbbb"},
        {"a path breaks between folders", "/tmp/game/config/settings.txt", 12, "/tmp/game/\nconfig/\nsettings.txt"},
        {"a word without a break stays whole", "abcdefghij xy", 4, "abcdefghij\nxy"},
        {"a line feed in the text starts a line", "ab\ncd ef", 10, "ab\ncd ef"},
        {"nothing", "", 5, ""},
    };
    for (const auto& wrap : cases) {
        EXPECT_EQ(WrapText(wrap.text, wrap.length), wrap.wrapped) << wrap.what;
    }
}

}  // namespace
