# Debian's s390x (IBM Z, big-endian), with Debian's cross compiler; its programs run under qemu-s390x.
set(deltay_triplet s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(deltay_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
