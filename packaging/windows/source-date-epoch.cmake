# The one time that the Windows packages record wherever a format keeps a time (the files' times
# in the ZIP and the installer, the DLLs' PE time stamps, the times rcc keeps of the resources):
#   SOURCE_DATE_EPOCH when it is set;
#   otherwise the time of the last commit, in a git checkout of this tree;
#   otherwise (a tree without its history, such as a source tarball) the date of the latest
#   release in packaging/debian/changelog.
# Included, it defines deltay_source_date_epoch(SOURCE_DIR OUT). Run as a script
# (cmake -P packaging/windows/source-date-epoch.cmake), it prints the time for this tree.

function(deltay_source_date_epoch source_dir out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  # The tree's own history only: not that of a repository the tree was unpacked into.
  find_program(DELTAY_GIT git)
  if(DELTAY_GIT AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND ${DELTAY_GIT} -C "${source_dir}" log -1 --format=%ct
                    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND time MATCHES "^[0-9]+$")
      set(${out} ${time} PARENT_SCOPE)
      return()
    endif()
  endif()
  # The first trailer line of the changelog: " -- NAME <ADDRESS>  Tue, 22 Dec 2026 12:00:00 +0000".
  file(STRINGS "${source_dir}/packaging/debian/changelog" trailers REGEX "^ -- .*>  ")
  list(GET trailers 0 trailer)
  string(REGEX REPLACE "^.*>  " "" date "${trailer}")
  execute_process(COMMAND date -u -d "${date}" +%s
                  OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "cannot read the release date \"${date}\" of packaging/debian/changelog")
  endif()
  set(${out} ${time} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  deltay_source_date_epoch("${CMAKE_CURRENT_LIST_DIR}/../.." time)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${time}")
endif()
