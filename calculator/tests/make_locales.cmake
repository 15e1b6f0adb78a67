# Builds the locales the locale tests run under into LOCALE_DIR, without touching the system;
# with BIG_ENDIAN set, for a big-endian C library (a cross build's, under its emulator).
set(endian)
if(BIG_ENDIAN)
  set(endian --big-endian)
endif()
file(MAKE_DIRECTORY "${LOCALE_DIR}")
foreach(name de_DE fr_FR)
  if(NOT EXISTS "${LOCALE_DIR}/${name}.UTF-8/LC_NUMERIC")
    execute_process(COMMAND localedef --no-archive ${endian} -i ${name} -f UTF-8 "${LOCALE_DIR}/${name}.UTF-8"
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT EXISTS "${LOCALE_DIR}/${name}.UTF-8/LC_NUMERIC")
      message(FATAL_ERROR "localedef could not build ${name}.UTF-8 (exit ${rc})")
    endif()
  endif()
endforeach()
