// Read by the sanitizer runtimes at start-up; the environment's ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS still add to or override these. Exit code 23
// differs from every status the game and the tests use themselves (0, 1,
// 128 + signal), so a report can never pass for an expected failure.

// intercept_tls_get_addr=0: clang 14's runtime takes the C library's blocks
// of thread-local storage for libraries loaded later (the OpenGL driver's)
// for its own allocations, which this C library no longer makes them; the
// leak check then reads a made-up range and crashes after the test passed.
// Those blocks come from malloc, and the thread's own storage points to them,
// so the leak check still sees what they hold.
extern "C" const char* __asan_default_options() {
    return "exitcode=23:detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options() {
    return "exitcode=23:print_stacktrace=1:halt_on_error=1";
}

// The OpenGL driver is loaded with dlopen and unloaded when the last context
// goes; a leak it leaves behind would then be reported from an unknown module
// that no suppression can name. Keeping every library loaded until exit keeps
// their names in the report. (This definition in the program takes the place
// of the C library's for every library it loads.)
extern "C" int dlclose(void*) {
    return 0;
}

// SDL's game controllers open a D-Bus connection at start-up, and the D-Bus
// client library keeps a buffer of it for the life of the process (SDL 2.26
// does not shut the library down, even on a full quit).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
