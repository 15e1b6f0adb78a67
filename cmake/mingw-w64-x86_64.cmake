# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the POSIX-thread variant,
# which std::thread and Qt need). Qt for Windows is found through CMAKE_PREFIX_PATH; the
# build machine's Qt provides moc, rcc and uic (QT_HOST_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages (Qt) come from the cross-built prefix given in CMAKE_PREFIX_PATH, outside the root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
