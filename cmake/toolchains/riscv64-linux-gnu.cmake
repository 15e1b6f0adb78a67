# Debian's riscv64 (64-bit RISC-V), with Debian's cross compiler; its programs run under qemu-riscv64.
set(deltay_triplet riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(deltay_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
