/*
 * Puts an ErrorFilter on a string stream standing in for the terminal and compares what comes
 * through. The filter works from its construction to its destruction, so the tests give it an
 * inner block and read the stream after that block, when held text has been passed on. A flush
 * marks the end of a message, and each distinct message is let through once, up to a fixed number.
 */
#include "app/ErrorFilter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const char* const kOpenAlFailure =
    "An internal OpenAL call failed in SoundSource.cpp(37).\nExpression:\n   alGenSources(1, &m_source)\n";

}  // namespace

// The other message arrives in the middle of the repeats, at frame 5000, so remembering only the
// last message would not do: the first would be written again at frame 5001.
TEST(ErrorFilter, AMessageRepeatedEveryFrameIsWrittenOnceAndEachOtherOnceBesideIt) {
    std::ostringstream terminal;
    {
        const ErrorFilter filter(terminal);
        for (int frame = 0; frame < 10000; ++frame) {
            terminal << kOpenAlFailure << std::endl;
            if (frame == 5000) {
                terminal << "Failed to play audio stream" << std::endl;
            }
        }
        terminal << "Failed to load image \"a.png\"" << std::endl;
        terminal << "Failed to load image \"b.png\"" << std::endl;
    }
    // The failure text already ends in a newline and std::endl adds another, hence the blank line
    // after it.
    EXPECT_EQ(terminal.str(), std::string(kOpenAlFailure) + "\nFailed to play audio stream\n" +
                                  "Failed to load image \"a.png\"\nFailed to load image \"b.png\"\n");
}

TEST(ErrorFilter, AMessageIsWrittenWholeWhenItIsFlushedAndTheStreamIsGivenBackWhenTheFilterGoes) {
    std::ostringstream terminal;
    {
        const ErrorFilter filter(terminal);
        terminal << "Failed to open the audio device";
        EXPECT_EQ(terminal.str(), "") << "not before its end";
        terminal << std::endl;
        EXPECT_EQ(terminal.str(), "Failed to open the audio device\n");
        terminal << "unflushed at the end";
    }
    // Text still waiting for its flush is written out when the filter goes, not lost.
    EXPECT_EQ(terminal.str(), "Failed to open the audio device\nunflushed at the end");
    // The same word twice must now appear twice, since nothing filters the stream any more.
    terminal << "after" << std::endl << "after" << std::endl;
    EXPECT_EQ(terminal.str(), "Failed to open the audio device\nunflushed at the endafter\nafter\n");
}

TEST(ErrorFilter, DistinctMessagesStopAtTheirLimitAndAnEndlessOneIsCutIntoPieces) {
    const struct {
        const char* what;
        std::size_t distinct;
        std::size_t written;
    } cases[] = {{"one short of the limit", ErrorFilter::kMostMessages - 1, ErrorFilter::kMostMessages - 1},
                 {"at the limit", ErrorFilter::kMostMessages, ErrorFilter::kMostMessages},
                 {"past the limit", ErrorFilter::kMostMessages + 50, ErrorFilter::kMostMessages}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        std::ostringstream terminal;
        {
            const ErrorFilter filter(terminal);
            for (std::size_t message = 0; message < entry.distinct; ++message) {
                terminal << "error " << message << std::endl;
            }
        }
        std::size_t lines = 0;
        // Every message here is one line, so newlines count the messages written.
        for (const char character : terminal.str()) lines += character == '\n';
        EXPECT_EQ(lines, entry.written);
    }

    std::ostringstream terminal;
    {
        const ErrorFilter filter(terminal);
        // Never flushed, so only the length limit can end a message. The pieces are exactly
        // kLongestMessage long and all alike, so 999 of the 1000 are repeats.
        for (int piece = 0; piece < 1000; ++piece) terminal << std::string(ErrorFilter::kLongestMessage, 'x');
    }
    EXPECT_EQ(terminal.str(), std::string(ErrorFilter::kLongestMessage, 'x')) << "the same piece, once";
}
