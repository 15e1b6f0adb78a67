# Debian's arm64 (64-bit ARM), with Debian's cross compiler; its programs run under qemu-aarch64.
set(deltay_triplet aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(deltay_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# Where Debian's own arm64 C library is installed (libc6:arm64, multiarch), programs take its
# loader, as on an arm64 machine, without -L: the cross compilers' copy of the loader in
# /usr/aarch64-linux-gnu, beside the other build of the C library that it then loads from
# /usr/lib/aarch64-linux-gnu, leaves Qt's test programs spinning under qemu-user.
if(deltay_qemu_program AND EXISTS /usr/lib/aarch64-linux-gnu/ld-linux-aarch64.so.1)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${deltay_qemu_program})
endif()
