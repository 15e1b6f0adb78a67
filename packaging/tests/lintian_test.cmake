# Runs lintian on the Debian package that the debian_package test built, and fails on any error
# or warning; informational tags are shown but pass.
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}")
endif()
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --display-info "${packages}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian: ${rc}\n${out}")
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian found errors or warnings:\n${out}${err}")
endif()
# Tags that are only informational, but would say the program is not hardened and stripped
# like Debian's own.
foreach(tag hardening-no-bindnow hardening-no-relro hardening-no-pie binary-has-unneeded-section)
  if(out MATCHES ": ${tag}( |\n|$)")
    message(FATAL_ERROR "lintian notes ${tag}:\n${out}")
  endif()
endforeach()
