# The hardening every Debian package gets from dpkg-buildflags with hardening=+all: stack
# protector, fortified libc calls, stack-clash probes, CET branch markers, format-string
# warnings, a read-only GOT bound at start-up (RELRO and BIND_NOW), and a position-independent
# executable. Included from the top CMakeLists.txt, for every build type and preset.
#
# The flags go in front of CMAKE_CXX_FLAGS and the linker flags, which CMake fills from the
# environment's CXXFLAGS and LDFLAGS on the first configure. A packager's own flags therefore
# come after these on every command line, and where two flags disagree the later one wins
# (-fno-stack-protector, -Wl,-z,lazy, -fcf-protection=none). A packager's CXXFLAGS that name a
# _FORTIFY_SOURCE level keep that level alone.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(DELTAY_HARDENING "Build with the hardening flags of Debian's hardening=+all" ON)
if(NOT DELTAY_HARDENING)
  add_feature_info(hardening OFF "the hardening flags of Debian's hardening=+all")
  return()
endif()

# Windows: the linker already makes every file relocatable, with ASLR, DEP and high-entropy
# addresses. The stack protector is a compile option only, as in Qt 6.8's own build: its guard and
# check come from mingw-w64's run time, so that GCC links no libssp-0.dll.
if(WIN32)
  if(MINGW)
    add_compile_options(-fstack-protector-strong)
  endif()
  add_feature_info(hardening MINGW "-fstack-protector-strong, checked by mingw-w64's run time")
  return()
endif()

# Position-independent code everywhere, and executables linked as PIE. Their code is PIC, as
# that of libraries, rather than CMake's -fPIE: Qt built with reduce-relocations (Debian 12's
# Qt 6.4) binds its own functions inside its libraries, so a program's code must reach Qt's
# functions and data through the GOT, as only PIC does. Qt's headers check that, and Qt gives
# -fPIC to every target that links it; but link-time optimisation makes the code again at the
# link, with the link line's options, where CMake puts its PIE flag. With -fPIE there, the
# program and Qt disagree on the address of Qt's signals, and QApplication crashes as it starts.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)
if(CMAKE_CXX_COMPILE_OPTIONS_PIC)
  list(TRANSFORM CMAKE_CXX_LINK_OPTIONS_PIE REPLACE "^${CMAKE_CXX_COMPILE_OPTIONS_PIE}$" "${CMAKE_CXX_COMPILE_OPTIONS_PIC}")
  set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
endif()

# Each flag is tried with those before it (-Werror=format-security needs -Wformat).
set(deltay_hardening_compile)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security)
  string(MAKE_C_IDENTIFIER "DELTAY_HAS${flag}" deltay_var)
  list(JOIN deltay_hardening_compile " " CMAKE_REQUIRED_FLAGS)
  check_cxx_compiler_flag(${flag} ${deltay_var})
  if(${deltay_var})
    list(APPEND deltay_hardening_compile ${flag})
  endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)

set(deltay_hardening_link)
foreach(flag -Wl,-z,relro -Wl,-z,now)
  string(MAKE_C_IDENTIFIER "DELTAY_HAS${flag}" deltay_var)
  check_linker_flag(CXX ${flag} ${deltay_var})
  if(${deltay_var})
    list(APPEND deltay_hardening_link ${flag})
  endif()
endforeach()

list(JOIN deltay_hardening_compile " " deltay_flags)
set(CMAKE_CXX_FLAGS "${deltay_flags} ${CMAKE_CXX_FLAGS}")
list(JOIN deltay_hardening_link " " deltay_flags)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS "${deltay_flags} ${CMAKE_${kind}_LINKER_FLAGS}")
endforeach()

# Fortified calls need the optimiser's view of object sizes, so they are for the optimised build
# types only; the sanitizers check the same calls better without them. Level 3 needs the
# compiler's __builtin_dynamic_object_size (GCC 12, Clang 9), level 2 does with any.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE" AND NOT DELTAY_SANITIZE AND NOT DELTAY_FUZZ)
  check_cxx_source_compiles([[
    #if defined(__has_builtin)
    #  if __has_builtin(__builtin_dynamic_object_size)
    #    define HAS_DYNAMIC_OBJECT_SIZE 1
    #  endif
    #endif
    #ifndef HAS_DYNAMIC_OBJECT_SIZE
    #  error "no __builtin_dynamic_object_size"
    #endif
    int main() { return 0; }]] DELTAY_HAS_FORTIFY_3)
  if(DELTAY_HAS_FORTIFY_3)
    set(DELTAY_FORTIFY_LEVEL 3)
  else()
    set(DELTAY_FORTIFY_LEVEL 2)
  endif()
  # Undefined first: some compilers define a level of their own.
  add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${DELTAY_FORTIFY_LEVEL}>")
  list(APPEND deltay_hardening_compile "-D_FORTIFY_SOURCE=${DELTAY_FORTIFY_LEVEL} (optimised builds)")
endif()

list(JOIN deltay_hardening_compile " " deltay_flags)
list(JOIN deltay_hardening_link " " deltay_link_flags)
add_feature_info(hardening ON "${deltay_flags} ${deltay_link_flags}")
