# The time every package carries (cmake/source-date-epoch.cmake): SOURCE_DATE_EPOCH when the
# environment sets it, else the last commit's time in a git checkout of the tree, else (a source
# tarball, also one unpacked inside some other checkout) the newest changelog entry's date, read
# as dpkg reads it. Each case is configured from a copy of the tree's CMake files in SCRATCH.
if(DEFINED PRINT_FOR)
  set(PROJECT_SOURCE_DIR "${PRINT_FOR}")
  include("${PRINT_FOR}/cmake/source-date-epoch.cmake")
  message("epoch ${DELTAY_SOURCE_DATE_EPOCH}")
  return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
# A copy of what the time is taken from, with a changelog whose newest entry is dated $2.
function(make_tree dir date)
  file(MAKE_DIRECTORY "${dir}/packaging/debian")
  file(COPY "${SOURCE_DIR}/cmake/source-date-epoch.cmake" DESTINATION "${dir}/cmake")
  file(WRITE "${dir}/packaging/debian/changelog"
       "delta-y (1.01) unstable; urgency=medium\n\n  * Newer.\n\n -- A <a@example.org>  ${date}\n\n"
       "delta-y (1.00) unstable; urgency=medium\n\n  * Older.\n\n -- A <a@example.org>  Mon, 01 Jan 2001 00:00:00 +0000\n")
endfunction()

function(epoch_of dir out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ARGN} "${CMAKE_COMMAND}" -DPRINT_FOR=${dir} -P "${CMAKE_CURRENT_LIST_FILE}"
                  OUTPUT_VARIABLE text ERROR_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT text MATCHES "epoch ([0-9]+)")
    message(FATAL_ERROR "no time for ${dir}: ${text}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Changelog dates and their times, as date -d gives them: a leap day, offsets either way across
# a day's and a year's end, a century that is not a leap year.
set(case 0)
foreach(row "Tue, 22 Dec 2026 12:00:00 +0000|1797940800"
            "Thu, 29 Feb 2024 23:59:59 -0130|1709256599"
            "Sat, 01 Jan 2000 00:00:00 +0100|946681200"
            "Mon, 01 Mar 2100 05:06:07 +0000|4107560767")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 date)
  list(GET row 1 expected)
  math(EXPR case "${case} + 1")
  make_tree("${SCRATCH}/tarball-${case}" "${date}")
  epoch_of("${SCRATCH}/tarball-${case}" epoch --unset=SOURCE_DATE_EPOCH)
  if(NOT epoch STREQUAL expected)
    message(SEND_ERROR "a tarball whose changelog is dated ${date}: ${epoch}, not ${expected}")
  endif()
endforeach()

epoch_of("${SCRATCH}/tarball-1" epoch SOURCE_DATE_EPOCH=1234567890)
if(NOT epoch STREQUAL "1234567890")
  message(SEND_ERROR "with SOURCE_DATE_EPOCH=1234567890: ${epoch}")
endif()

find_program(GIT git)
if(GIT)
  set(checkout "${SCRATCH}/checkout")
  make_tree("${checkout}" "Tue, 22 Dec 2026 12:00:00 +0000")
  set(git "${CMAKE_COMMAND}" -E env GIT_AUTHOR_NAME=A GIT_AUTHOR_EMAIL=a@example.org GIT_COMMITTER_NAME=A
          GIT_COMMITTER_EMAIL=a@example.org "GIT_COMMITTER_DATE=2027-03-04T05:06:07+00:00" "${GIT}" -C "${checkout}")
  execute_process(COMMAND ${git} init -q COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} add . COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} commit -q -m "A commit" COMMAND_ERROR_IS_FATAL ANY)
  epoch_of("${checkout}" epoch --unset=SOURCE_DATE_EPOCH)
  if(NOT epoch STREQUAL "1804136767")
    message(SEND_ERROR "a checkout whose last commit is of 2027-03-04 05:06:07 UTC: ${epoch}, not 1804136767")
  endif()
endif()
