#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs `scenario` in a forked copy of the test process and returns the text it
// produced, or nothing if the copy died first. The copy starts from the
// process as it is, so a test that wants fresh managers in each of several
// runs calls this before touching any of them. The copy ends without running
// exit handlers, leaving the parent's private display and files alone; its
// scenario must clean up what it creates in its own scope.
std::optional<std::string> RunInFreshProcess(const std::function<std::string()>& scenario);
