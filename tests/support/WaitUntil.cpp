/*
 * Checks a condition every 50 ms against a monotonic deadline. The check comes before the deadline
 * test, so even a zero timeout tries it once.
 */
#include "support/WaitUntil.h"

#include <thread>

namespace {
const std::chrono::milliseconds kPollInterval(50);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}
