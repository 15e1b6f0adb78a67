# Starts the program where there is no display to open: none named, a named X display that does
# not answer, a Wayland display that does not answer. It must say so in one line and end with
# status 1, not abort. With QT_WAYLAND off, Qt's Wayland platform is not installed, and Qt
# itself refuses the platform asked for: that case is left out.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(cases
    "nothing named|--unset=DISPLAY|--unset=WAYLAND_DISPLAY|--unset=QT_QPA_PLATFORM"
    "a silent X display|DISPLAY=:97|--unset=WAYLAND_DISPLAY|--unset=QT_QPA_PLATFORM"
    "a silent Wayland display|--unset=DISPLAY|WAYLAND_DISPLAY=wayland-97|XDG_SESSION_TYPE=wayland|--unset=QT_QPA_PLATFORM"
    "the X11 platform asked for|--unset=DISPLAY|--unset=WAYLAND_DISPLAY|QT_QPA_PLATFORM=xcb")
if(QT_WAYLAND)
  list(APPEND cases "the Wayland platform asked for|DISPLAY=:97|--unset=WAYLAND_DISPLAY|QT_QPA_PLATFORM=wayland")
else()
  message(STATUS "left out: the Wayland platform asked for: Qt's Wayland platform (qt6-wayland) is not installed")
endif()
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" environment "${case}")
  list(POP_FRONT environment name)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env XDG_RUNTIME_DIR=${SCRATCH} ${environment} "${PROGRAM}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(rc EQUAL 1 AND out STREQUAL "" AND err STREQUAL "delta-y: no graphical display was found\n")
    message(STATUS "ok: ${name}")
  else()
    message(STATUS "FAIL: ${name}: status ${rc}, output:\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the cases did not end with the one-line message and status 1")
endif()
