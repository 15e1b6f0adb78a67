# Every result the calculator shows depends on each multiplication, addition and division being
# rounded to double as it happens, in the order the code writes them. Compilers may do otherwise:
# GCC and Clang fuse a product and a sum into one multiply-add wherever the processor has one
# (arm64, ppc64el, s390x, riscv64, x86-64 with -march=x86-64-v3 or -march=native), rounding once
# instead of twice, and 32-bit x86 without SSE2 keeps intermediates in 80-bit x87 registers, so
# that a product beyond the range of a double is not seen. Either changes the last digit of about
# one result in two hundred.
#
# deltay_exact_arithmetic(target) gives the target the flags that forbid both. They are target
# options, so they come after CMAKE_CXX_FLAGS on every command line, where a packager's CXXFLAGS
# (-ffp-contract=fast, -ffast-math, -Ofast, -mfpmath=387, -flto) cannot undo them. On x86 the doubles go
# through SSE2: a 32-bit x86 build of the core needs a processor with SSE2 (Pentium 4 or later).
# Where the compiler cannot do this, configuring stops rather than building a calculator that
# computes wrong numbers.
#
# DELTAY_EXACT_ARITHMETIC=OFF leaves the flags and the check out. It exists for one purpose: to
# show that the core's tests fail without them.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

option(DELTAY_EXACT_ARITHMETIC "Round every operation of the core to double (OFF only to see its tests fail)" ON)
mark_as_advanced(DELTAY_EXACT_ARITHMETIC)

function(deltay_exact_arithmetic target)
  if(NOT DELTAY_EXACT_ARITHMETIC)
    message(WARNING "DELTAY_EXACT_ARITHMETIC is OFF: ${target} may show wrong last digits")
    target_compile_definitions(${target} PRIVATE DELTAY_INEXACT_ARITHMETIC)
    return()
  endif()

  if(MSVC)
    # MSVC contracts only under /fp:fast or /fp:contract.
    set(flags /fp:precise)
  else()
    set(flags -ffp-contract=off -fno-fast-math)
    # Link-time optimisation compiles the core again with the link's options, which fuse again
    # (-flto=auto is the default of some distributions' packages): the core's objects are plain.
    check_cxx_compiler_flag(-fno-lto DELTAY_HAS_NO_LTO)
    if(DELTAY_HAS_NO_LTO)
      list(APPEND flags -fno-lto)
    endif()
    check_cxx_source_compiles([[
      #if !defined(__i386__) && !defined(__x86_64__)
      #  error "not x86"
      #endif
      int main() { return 0; }]] DELTAY_TARGET_IS_X86)
    if(DELTAY_TARGET_IS_X86)
      list(APPEND flags -msse2 -mfpmath=sse)
    endif()
  endif()

  # The flags as the target gets them: after the packager's.
  list(JOIN flags " " joined)
  set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS} ${joined}")
  if(CMAKE_BUILD_TYPE)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    string(APPEND CMAKE_REQUIRED_FLAGS " ${CMAKE_CXX_FLAGS_${build_type}}")
  endif()
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([[
    #include <cfloat>
    #if FLT_EVAL_METHOD != 0
    #  error "intermediates are wider than their type"
    #endif
    #if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
    #  error "fast math"
    #endif
    int main() { return 0; }]] DELTAY_ARITHMETIC_IS_EXACT)
  if(NOT DELTAY_ARITHMETIC_IS_EXACT)
    message(FATAL_ERROR
      "${CMAKE_CXX_COMPILER} cannot round every operation of the core to double with "
      "'${CMAKE_REQUIRED_FLAGS}': the calculator would show wrong numbers. On 32-bit x86 it needs "
      "SSE2 (-msse2 -mfpmath=sse).")
  endif()
  target_compile_options(${target} PRIVATE ${flags})
endfunction()
