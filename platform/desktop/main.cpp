#include <iostream>

#include "platform/desktop/desktop_main.h"

int main(int argc, char** argv) {
    return desktop::runDesktop(argc, argv, desktop::DisplayBackends{}, std::cout, std::cerr);
}
