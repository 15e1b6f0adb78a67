# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on what it has staged for a package, before packing it:
# every file and folder there gets the packages' one time (CPACK_DELTAY_SOURCE_DATE_EPOCH), and
# every folder one mode, so that the ZIP's entries and the installer's files record the same
# times and modes whoever builds them, wherever and whenever.
if(NOT CPACK_DELTAY_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$" OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "fixed-times.cmake: no time (${CPACK_DELTAY_SOURCE_DATE_EPOCH}) or no staged folder (${CPACK_TEMPORARY_DIRECTORY})")
endif()
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(FILTER folders INCLUDE REGEX ".")
set(entries "${CPACK_TEMPORARY_DIRECTORY}" ${folders})
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
execute_process(COMMAND touch -h -d @${CPACK_DELTAY_SOURCE_DATE_EPOCH} ${entries} COMMAND_ERROR_IS_FATAL ANY)
