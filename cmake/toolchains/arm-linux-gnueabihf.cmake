# Debian's armhf (32-bit ARM, hard float), with Debian's cross compiler; its programs run under qemu-arm.
set(deltay_triplet arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(deltay_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
