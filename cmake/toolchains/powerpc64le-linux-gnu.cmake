# Debian's ppc64el (64-bit POWER, little-endian), with Debian's cross compiler; its programs run under qemu-ppc64le.
set(deltay_triplet powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(deltay_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
