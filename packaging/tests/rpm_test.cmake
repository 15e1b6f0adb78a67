# Builds the RPM with CPack, checks its name, fields, files and dependencies, and runs rpmlint,
# which may report only what a distributor settles: no-signature (signing is the distributor's),
# no-manual-page-for-binary (a false alarm of rpmlint 2.4: the page is there), and no-url-tag
# while the project has no home page (HOMEPAGE).
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G RPM --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB packages RELATIVE "${OUT}" "${OUT}/*.rpm")
if(NOT packages STREQUAL "delta-y-${VERSION}-1.${PROCESSOR}.rpm")
  message(FATAL_ERROR "expected delta-y-${VERSION}-1.${PROCESSOR}.rpm, found: ${packages}")
endif()
set(package "${OUT}/${packages}")

function(query out)
  execute_process(COMMAND "${RPM}" -qp ${ARGN} "${package}" RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rpm -qp ${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

query(fields --queryformat "Name: %{NAME}\nLicense: %{LICENSE}\nSummary: %{SUMMARY}\nPackager: %{PACKAGER}\nBuild host: %{BUILDHOST}\nDescription: %{DESCRIPTION}\n")
message(STATUS "${fields}")
foreach(expected "Name: delta-y\n" "License: MIT\n" "Summary: Star-delta calculator for " "Packager: [^(\n]+<[^>\n]+@[^>\n]+>\n"
                 "Description: Converts a three-terminal network")
  if(NOT fields MATCHES "${expected}")
    message(FATAL_ERROR "the RPM's fields do not match \"${expected}\"")
  endif()
endforeach()

query(requires --requires)
foreach(expected "font(liberationsans)" "libQt6Widgets.so.6()(64bit)")
  string(FIND "${requires}" "${expected}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the RPM does not require ${expected}:\n${requires}")
  endif()
endforeach()

query(licences --licensefiles)
if(NOT licences STREQUAL "/usr/share/doc/delta-y/copyright\n")
  message(FATAL_ERROR "the RPM's %license files are \"${licences}\", not the copyright file alone")
endif()

# The folders it owns: its documentation's and the build-id links', which every RPM of a program
# shares; the others are the filesystem's, man's and the icon theme's.
query(files --queryformat "[%{FILEMODES:perms} %{FILENAMES}\n]")
string(REGEX MATCHALL "(^|\n)d[^ ]* [^\n]+" directories "${files}")
foreach(entry IN LISTS directories)
  string(REGEX REPLACE "^\n?d[^ ]* " "" directory "${entry}")
  if(NOT directory MATCHES "^/usr/share/doc/delta-y$|^/usr/lib/\\.build-id(/[0-9a-f][0-9a-f])?$")
    message(FATAL_ERROR "the RPM owns the directory ${directory}:\n${files}")
  endif()
endforeach()
foreach(path /usr/bin/delta-y /usr/share/applications/${APP_ID}.desktop /usr/share/metainfo/${APP_ID}.metainfo.xml
             /usr/share/icons/hicolor/256x256/apps/${APP_ID}.png /usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
             /usr/share/man/man1/delta-y.1.gz /usr/share/doc/delta-y/copyright)
  if(NOT files MATCHES " ${path}\n")
    message(FATAL_ERROR "the RPM lacks ${path}:\n${files}")
  endif()
endforeach()

execute_process(COMMAND "${RPMLINT}" --config "${RPMLINT_CONFIG}" "${package}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "rpmlint:\n${out}")
set(allowed no-signature no-manual-page-for-binary)
if(HOMEPAGE STREQUAL "")
  list(APPEND allowed no-url-tag)
endif()
string(REGEX MATCHALL "(^|\n)[^ \n]+: [EW]: [^ \n]+" reports "${out}")
set(unexpected)
foreach(report IN LISTS reports)
  string(REGEX REPLACE "^.*: [EW]: " "" tag "${report}")
  list(FIND allowed ${tag} at)
  if(at LESS 0)
    list(APPEND unexpected ${tag})
  endif()
endforeach()
if(unexpected OR NOT out MATCHES "1 packages and 0 specfiles checked")
  message(FATAL_ERROR "rpmlint reports ${unexpected}:\n${out}${err}")
endif()
