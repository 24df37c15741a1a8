#pragma once

#include <chrono>
#include <functional>

// Polls `condition` until it holds or `timeout` has passed; true if it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
