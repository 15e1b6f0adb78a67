# Configures the project for a program with a home page, HOMEPAGE, and checks what names it:
# the metainfo, valid without a single warning, with the page's address as XML text; the Debian
# package's Homepage field; and no lintian override for the missing home page.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -DBUILD_TESTING=OFF
                        "-DCMAKE_CXX_COMPILER=${CXX}" "-DDELTAY_HOMEPAGE=${HOMEPAGE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "CMake [A-Za-z ]*Warning")
  message(FATAL_ERROR "configuring with a home page failed or warned (${rc}):\n${out}${err}")
endif()

set(metainfo_file "${SCRATCH}/packaging/${APP_ID}.metainfo.xml")
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo_file}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "appstreamcli validate: ${rc} ${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "Validation was successful" OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "appstreamcli found problems")
endif()
file(READ "${metainfo_file}" metainfo)
string(REPLACE "&" "&amp;" text "${HOMEPAGE}")
string(FIND "${metainfo}" "<url type=\"homepage\">${text}</url>" at)
if(at LESS 0)
  message(FATAL_ERROR "the metainfo does not name the home page ${HOMEPAGE}:\n${metainfo}")
endif()

file(READ "${SCRATCH}/CPackConfig.cmake" cpack)
string(FIND "${cpack}" "set(CPACK_PACKAGE_HOMEPAGE_URL \"${HOMEPAGE}\")" at)
if(at LESS 0)
  message(FATAL_ERROR "the packages are not given the home page ${HOMEPAGE}")
endif()
file(READ "${SCRATCH}/packaging/cmake_install.cmake" install_script)
if(install_script MATCHES "lintian")
  message(FATAL_ERROR "with a home page, the lintian override for its absence is still installed")
endif()
