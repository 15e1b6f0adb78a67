# The time the packages give every file and archive member, so that two builds of one source
# are the same bytes wherever and whenever they run: SOURCE_DATE_EPOCH as the environment gives
# it when configuring; otherwise the last commit's time in a git checkout; otherwise (a source
# tarball) the time of the newest entry of packaging/debian/changelog, as dpkg takes it.
# Sets DELTAY_SOURCE_DATE_EPOCH, in seconds since 1970 (UTC). Run as a script
# (cmake -P cmake/source-date-epoch.cmake), it prints the time for the tree it is in.

# Seconds since 1970 of a changelog trailer's date, "Tue, 22 Dec 2026 12:00:00 +0000".
function(deltay_changelog_epoch changelog out)
  file(STRINGS ${changelog} trailers REGEX "^ -- ")
  list(GET trailers 0 trailer)
  set(date_regex "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
  if(NOT trailer MATCHES "${date_regex}")
    message(FATAL_ERROR "${changelog}: no date in \"${trailer}\"")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  # Days since 1970-01-01 of a proleptic Gregorian date, with March as the year's first month.
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${offset}")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

set(deltay_script_mode OFF)
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(deltay_script_mode ON)
  get_filename_component(PROJECT_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(DELTAY_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  set(origin "SOURCE_DATE_EPOCH")
else()
  set(DELTAY_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only a checkout of this tree counts, not one that a source tarball was unpacked into.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
    if(rc EQUAL 0 AND IS_DIRECTORY "${top}")
      file(REAL_PATH "${top}" top)
    endif()
    if(rc EQUAL 0 AND top STREQUAL source_dir)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                      OUTPUT_VARIABLE DELTAY_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE rc ERROR_QUIET)
      if(NOT rc EQUAL 0 OR NOT DELTAY_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(DELTAY_SOURCE_DATE_EPOCH "")
      endif()
      set(origin "the last commit")
    endif()
  endif()
  if(DELTAY_SOURCE_DATE_EPOCH STREQUAL "")
    deltay_changelog_epoch(${PROJECT_SOURCE_DIR}/packaging/debian/changelog DELTAY_SOURCE_DATE_EPOCH)
    set(origin "packaging/debian/changelog")
  endif()
endif()
if(deltay_script_mode)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${DELTAY_SOURCE_DATE_EPOCH}")
else()
  message(STATUS "Package time stamps: ${DELTAY_SOURCE_DATE_EPOCH} (from ${origin})")
endif()
