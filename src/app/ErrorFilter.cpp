/*
 * Gathers what is written to a stream into one message and hands it to the stream's former buffer
 * if that text is new. No put area is set, so characters arrive through overflow.
 */
#include "app/ErrorFilter.h"

ErrorFilter::ErrorFilter(std::ostream& filtered) : stream(filtered), target(filtered.rdbuf(this)) {}

ErrorFilter::~ErrorFilter() {
    EndMessage();
    stream.rdbuf(target);
}

int ErrorFilter::overflow(int character) {
    if (character == traits_type::eof()) {
        return traits_type::not_eof(character);
    }
    const std::lock_guard<std::mutex> lock(writing);
    message.push_back(traits_type::to_char_type(character));
    if (message.size() >= kLongestMessage) {
        EndMessage();
    }
    return character;
}

int ErrorFilter::sync() {
    const std::lock_guard<std::mutex> lock(writing);
    EndMessage();
    return 0;
}

// overflow and sync call this with the mutex held, so locking it here would deadlock.
void ErrorFilter::EndMessage() {
    if (message.empty()) {
        return;
    }
    if (seen.size() < kMostMessages && seen.insert(message).second && target != nullptr) {
        target->sputn(message.data(), static_cast<std::streamsize>(message.size()));
        target->pubsync();
    }
    message.clear();
}
