#pragma once

#include <cstddef>

// How many OpenGL draw calls this process has made so far. The program that
// links this must export its symbols (CMake's ENABLE_EXPORTS), so that the
// graphics library's calls reach the counting wrappers before OpenGL itself.
std::size_t GlDrawCalls();
