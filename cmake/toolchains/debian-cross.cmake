# What every cross build with Debian's cross compilers shares; included by the toolchain file of
# each processor, which sets deltay_triplet, CMAKE_SYSTEM_PROCESSOR and deltay_qemu first.
# Debian's cross compilers are named after the GNU triplet. The target's libraries are found
# where Debian puts them: its C and C++ run times in /usr/<triplet>, packages of the target's
# architecture (multiarch) in /usr/lib/<triplet>, which CMake searches by the compiler's
# library architecture. The target's programs run under qemu-user. With the cross run times
# alone, -L makes it look in /usr/<triplet> first for the files its programs open by absolute
# path (the dynamic loader). Where Debian's own C library of the target is installed
# (multiarch), its programs take that loader, as on the real processor: the cross compilers'
# copy, beside the other build of the C library that it then loads from /usr/lib/<triplet>,
# leaves Qt's test programs spinning.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${deltay_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${deltay_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

find_program(deltay_qemu_program NAMES ${deltay_qemu}-static ${deltay_qemu} NO_CACHE)
if(deltay_qemu_program AND EXISTS /usr/lib/${deltay_triplet}/libc.so.6)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${deltay_qemu_program})
elseif(deltay_qemu_program)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${deltay_qemu_program} -L /usr/${deltay_triplet})
endif()
