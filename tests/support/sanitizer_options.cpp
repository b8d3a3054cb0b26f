// The sanitizer build's defaults for every test program. LeakSanitizer follows dynamic thread-local
// storage through its __tls_get_addr interceptor, which misreads glibc 2.36's thread vector once
// enough libraries with thread-local storage are loaded (Mesa's driver, opened for the offscreen
// context, among them): its tracer then crashes at exit, after the tests have passed. Without the
// interceptor it still scans every thread's stack and static thread-local storage.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
