# Shared part of the Debian cross toolchains (arm64.cmake, armhf.cmake set MERRIVALE_CROSS_TRIPLET,
# MERRIVALE_CROSS_PROCESSOR and MERRIVALE_CROSS_QEMU, then include this file).
#
# Compiles with Debian's cross compiler (g++-TRIPLET) against that architecture's multiarch -dev
# packages (libfoo-dev:ARCH: libraries in /usr/lib/TRIPLET, headers in /usr/include and
# /usr/include/TRIPLET), found through CMAKE_LIBRARY_ARCHITECTURE and the TRIPLET-pkg-config wrapper.
# The programs built run under qemu-user (qemu-user-static): CTest and GoogleTest's test discovery
# start them through CMAKE_CROSSCOMPILING_EMULATOR, and the target's dynamic loader and libraries are
# the multiarch ones installed on this machine, so qemu needs no separate sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${MERRIVALE_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${MERRIVALE_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${MERRIVALE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MERRIVALE_CROSS_TRIPLET}-g++)
set(PKG_CONFIG_EXECUTABLE ${MERRIVALE_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")

find_program(MERRIVALE_CROSS_EMULATOR qemu-${MERRIVALE_CROSS_QEMU}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MERRIVALE_CROSS_EMULATOR})
