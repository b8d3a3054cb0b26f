# 64-bit ARM (Debian arm64, Android's arm64-v8a): make cross-test ARCH=arm64.
set(MERRIVALE_CROSS_TRIPLET aarch64-linux-gnu)
set(MERRIVALE_CROSS_PROCESSOR aarch64)
set(MERRIVALE_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
