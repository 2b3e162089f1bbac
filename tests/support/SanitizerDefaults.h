#pragma once
// The sanitizers' options for every test process, so a test started on its own
// (each test case is a process of its own under ctest) stops at the first
// report with a stack, exactly as the suite's environment asks. Without a
// sanitizer nothing calls these. Included by the one main of a test program.
extern "C" __attribute__((used)) const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
// intercept_tls_get_addr=0: the leak check at exit otherwise follows a bogus
// thread-local block of an image plugin loaded at run time (the JPEG reader)
// and crashes instead of checking.
extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "halt_on_error=1:abort_on_error=0:intercept_tls_get_addr=0";
}
