# Builds the locales the locale tests run under into LOCALE_DIR, without touching the system.
file(MAKE_DIRECTORY "${LOCALE_DIR}")
foreach(name de_DE fr_FR)
  if(NOT EXISTS "${LOCALE_DIR}/${name}.UTF-8/LC_NUMERIC")
    execute_process(COMMAND localedef --no-archive -i ${name} -f UTF-8 "${LOCALE_DIR}/${name}.UTF-8"
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT EXISTS "${LOCALE_DIR}/${name}.UTF-8/LC_NUMERIC")
      message(FATAL_ERROR "localedef could not build ${name}.UTF-8 (exit ${rc})")
    endif()
  endif()
endforeach()
