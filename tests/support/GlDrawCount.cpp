/*
 * Defines glDrawArrays and glDrawElements itself, so that calls resolved to these wrappers add one
 * to a shared counter before going on to the real function.
 */
#include "support/GlDrawCount.h"

#include <dlfcn.h>

#include <SFML/OpenGL.hpp>

namespace {

std::size_t drawCalls = 0;

template <typename Function>
Function RealOpenGl(const char* name) {
    // RTLD_NEXT looks only in objects after this one; a plain lookup could return the wrapper and
    // recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

std::size_t GlDrawCalls() {
    return drawCalls;
}

extern "C" {

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto real = RealOpenGl<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++drawCalls;
    real(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto real = RealOpenGl<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++drawCalls;
    real(mode, count, type, indices);
}

}
