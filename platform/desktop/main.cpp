#include <iostream>

#include "platform/desktop/desktop_main.h"
#if MERRIVALE_DISPLAY
#include "platform/desktop/display/display_backends.h"
#endif

// Sanitizer builds only: where a session bus is reachable (a desktop), SDL's video connects to it,
// and libdbus loses a buffer at exit; that is no leak of this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
#if MERRIVALE_DISPLAY
    const desktop::DisplayBackends backends = desktop::displayBackends();
#else
    const desktop::DisplayBackends backends;  // headless only: no window, no screenshots
#endif
    return desktop::runDesktop(argc, argv, backends, std::cout, std::cerr);
}
