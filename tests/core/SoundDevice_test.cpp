/*
 * Checks that the sound device is probed once, its answer kept, and its absence logged once. Most
 * cases swap the static probe for a counting fake, call Forget to drop the kept answer, then ask
 * through Usable or Settle. The last two tests use the OpenAL probe instead, steered by
 * ALSOFT_DRIVERS.
 */
#include "core/SoundDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/CapturedLog.h"

namespace {

const char* const kNoDevice =
    "[09:05:03][WARNING][SoundDevice]No sound device can be opened; the game goes on without sound";

// Copied before a test swaps the probe, so the tests that replace it can put it back.
const SoundDevice::Probe kOpenAlProbe = SoundDevice::probe;
int probes = 0;
bool opens = true;

// Reads opens at call time, so a test picks the outcome before asking.
bool CountedProbe() {
    ++probes;
    return opens;
}

}  // namespace

TEST(SoundDevice, NoDeviceIsOneWarningHoweverOftenItIsAsked) {
    const struct {
        bool opens;
        long warnings;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.opens ? "a device opens" : "no device opens");
        CapturedLog log;
        SoundDevice::Forget();
        SoundDevice::probe = CountedProbe;
        opens = entry.opens;
        probes = 0;

        // Five asks share one probe: the first fills the kept answer and the other four read it.
        for (int asked = 0; asked < 5; ++asked) {
            EXPECT_EQ(SoundDevice::Usable(), entry.opens);
        }

        EXPECT_EQ(probes, 1);
        EXPECT_EQ(log.Count(kNoDevice), entry.warnings);
        // With no device the log holds two lines, 1 + 1; with one it holds just the opening line.
        EXPECT_EQ(log.Lines().size(), 1u + entry.warnings) << "the log's opening line and nothing else";
    }
    SoundDevice::probe = kOpenAlProbe;
    SoundDevice::Forget();
}

// A probe made on another thread is taken only when no answer is kept: the
// answer kept wins, and the warning comes once, from whichever gave "none".
TEST(SoundDevice, ASettledProbeIsTheAnswerUnlessOneIsKeptAndWarnsOnceWhenNone) {
    const struct {
        const char* name;
        int kept;  // -1: none kept, else the answer Usable kept
        bool settled;
        bool answer;
        long warnings;
    } cases[] = {
        {"none kept, opened", -1, true, true, 0},   {"none kept, not opened", -1, false, false, 1},
        {"opened kept, not opened", 1, false, true, 0}, {"none kept before, opened", 0, true, false, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        CapturedLog log;
        SoundDevice::Forget();
        SoundDevice::probe = CountedProbe;
        probes = 0;
        // Rows with -1 skip this, so Settle meets no kept answer; the others keep one through the
        // counted probe first.
        if (entry.kept >= 0) {
            opens = entry.kept == 1;
            SoundDevice::Usable();
        }

        EXPECT_EQ(SoundDevice::Settle(entry.settled), entry.answer);
        // Offering the opposite value shows that a second Settle cannot overturn the first.
        EXPECT_EQ(SoundDevice::Settle(!entry.settled), entry.answer) << "the first answer stays";
        EXPECT_EQ(SoundDevice::Usable(), entry.answer);

        EXPECT_EQ(probes, entry.kept >= 0 ? 1 : 0) << "a settled answer needs no probe";
        EXPECT_EQ(log.Count(kNoDevice), entry.warnings);
    }
    // The probe and the kept answer are static and outlive the test, so both are reset for
    // whatever runs next in this process.
    SoundDevice::probe = kOpenAlProbe;
    SoundDevice::Forget();
}

// OpenAL reads its driver list when it is first used, which in a process of
// its own is here.
TEST(SoundDevice, OpenAlsSilentDriverOpens) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (drivers == nullptr || std::string(drivers) != "null") {
        GTEST_SKIP() << "needs ALSOFT_DRIVERS=null, as the tests run";
    }
    CapturedLog log;
    SoundDevice::Forget();
    EXPECT_TRUE(SoundDevice::Usable());
    EXPECT_EQ(log.Count(kNoDevice), 0);
}

TEST(SoundDevice, NoDriverToOpenMeansNoDevice) {
    // Must come before Usable, because the driver list is read at first use; the 1 replaces any
    // value already set.
    setenv("ALSOFT_DRIVERS", "none", 1);
    CapturedLog log;
    SoundDevice::Forget();
    EXPECT_FALSE(SoundDevice::Usable());
    EXPECT_EQ(log.Count(kNoDevice), 1);
}
