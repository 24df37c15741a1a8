/*
 * Checks that repeated calls to GuiFont::Get share one font, and that a missing file gives null
 * and a single warning.
 */
#include "gui/GuiFont.h"

#include <gtest/gtest.h>

#include "support/CapturedLog.h"

namespace {

TEST(GuiFont, TheShippedFontIsFoundAndSharedByEveryUse) {
    const auto font = GuiFont::Get();

    ASSERT_NE(font, nullptr) << "the font package is one of the game's dependencies";
    EXPECT_EQ(GuiFont::Get(), font);
}

TEST(GuiFont, AMissingFontGivesOneWarningAndNoFontWhateverTheNumberOfUses) {
    const CapturedLog log;
    GuiFont::path = "../no-such-font.ttf";

    EXPECT_EQ(GuiFont::Get(), nullptr);
    // The failure has to be remembered like a success: if this call tried again, the log below
    // would hold a second warning.
    EXPECT_EQ(GuiFont::Get(), nullptr);

    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               std::string(CapturedLog::kStamp) + "[INFO][Debug]Loaded log file",
                               std::string(CapturedLog::kStamp) +
                                   "[WARNING][GuiFont]Couldn't load the font at ../no-such-font.ttf; the screens "
                                   "show no text"}));
}

}  // namespace
