# Debian's arm64 (64-bit ARM), with Debian's cross compiler; its programs run under qemu-aarch64.
set(deltay_triplet aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(deltay_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

