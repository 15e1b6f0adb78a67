# Debian's i386 (32-bit x86), with Debian's cross compiler; its programs run under qemu-i386.
set(deltay_triplet i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(deltay_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
