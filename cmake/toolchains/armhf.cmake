# 32-bit ARM with hardware floating point (Debian armhf, Android's armeabi-v7a):
# make cross-test ARCH=armhf.
set(MERRIVALE_CROSS_TRIPLET arm-linux-gnueabihf)
set(MERRIVALE_CROSS_PROCESSOR armv7l)
set(MERRIVALE_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
