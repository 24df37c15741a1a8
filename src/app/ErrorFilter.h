#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_set>

// An error stream that lets each message through once. SFML reports a failed
// call on sf::err() every time it is made, and some calls are made every frame
// (a sound device lost mid-game answers every query with an error), which
// would fill the terminal; the first report of each says all there is to say.
// A message ends where the writer flushes (std::endl), as each of SFML's does.
// Threads may write at once (the music's, a picture decoding at start-up):
// their characters may then mix in one message, but nothing breaks.
class ErrorFilter : public std::streambuf {
public:
    // Distinct messages let through, a few hundred bytes each at most;
    // past them nothing more is written.
    static constexpr std::size_t kMostMessages = 256;
    // A message that runs on this long without a flush is taken as ended.
    static constexpr std::size_t kLongestMessage = 4096;

    // Stands between `stream` and where it wrote so far; the stream writes
    // there again once the filter goes.
    explicit ErrorFilter(std::ostream& stream);
    ~ErrorFilter() override;
    ErrorFilter(const ErrorFilter&) = delete;
    ErrorFilter& operator=(const ErrorFilter&) = delete;

protected:
    int overflow(int character) override;
    int sync() override;

private:
    void EndMessage();

    std::mutex writing;
    std::ostream& stream;
    std::streambuf* const target;
    std::string message;
    std::unordered_set<std::string> seen;
};
