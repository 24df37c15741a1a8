#include <cstdlib>

// The software renderer starts a thread per core in every process that opens a
// window, and the games the tests start inherit the setting. Dozens of test
// processes at once then starved each other's frames, and the leak checker,
// stopping all those threads at exit, now and then crashed. Drawing in the
// process's own thread is plenty for the tests' windows; set from outside, the
// variable is left as it is.
namespace {
[[maybe_unused]] const bool kOneRenderingThread = setenv("LP_NUM_THREADS", "0", 0) == 0;
}  // namespace
