#include <iostream>

#include "platform/desktop/display/display_backends.h"

// Sanitizer builds only: where a session bus is reachable (a desktop), SDL's video connects to it,
// and libdbus loses a buffer at exit; that is no leak of this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    return desktop::runDesktop(argc, argv, desktop::displayBackends(), std::cout, std::cerr);
}
