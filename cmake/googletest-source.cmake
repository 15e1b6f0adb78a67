# GoogleTest built from the source Debian ships (package googletest), for cross builds, which
# have no GoogleTest of their own. Named after the package it stands in for, so that
# find_package(GTest) finds this one. The test lists are read when the tests run, under the
# emulator, not at build time.
set(DELTAY_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree for cross builds")
include(FetchContent)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
FetchContent_Declare(GTest SOURCE_DIR ${DELTAY_GOOGLETEST_SOURCE} OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
