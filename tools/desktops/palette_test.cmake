# Takes a picture of the real window on a private X server under the given GTK theme (none: no
# platform theme) and checks the contrast of its texts and pictures.
set(environment XDG_RUNTIME_DIR=${OUT}.runtime)
if(NOT THEME STREQUAL "none")
  list(APPEND environment QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=${THEME})
endif()
file(REMOVE_RECURSE "${OUT}.runtime")
file(MAKE_DIRECTORY "${OUT}.runtime")
file(CHMOD "${OUT}.runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(REMOVE "${OUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment}
                        "${XVFB_RUN}" -a -s "-screen 0 1024x768x24 -nolisten tcp" "${PROBE}" screenshot "${PROGRAM}" "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}")
  message(FATAL_ERROR "no picture of the window (${rc}):\n${out}")
endif()
execute_process(COMMAND "${CHECK}" "${OUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "theme ${THEME}:\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "texts or pictures too faint under theme ${THEME}")
endif()
