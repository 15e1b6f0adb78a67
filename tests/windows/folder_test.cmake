cmake_minimum_required(VERSION 3.25)
# Installs the build into FOLDER as CPack does and checks that it is self-contained: the
# program and its DLLs at the top, the platform plugin in platforms/, and every DLL that one of
# them imports either in the folder or among Windows' own (as the Wine prefix has them).
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${FOLDER}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing failed:\n${err}")
endif()

foreach(file delta-y.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
             libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll NOTICE.txt licenses/qtbase/LGPL-3.0-only.txt)
  if(NOT EXISTS "${FOLDER}/${file}")
    message(FATAL_ERROR "the folder lacks ${file}")
  endif()
endforeach()
foreach(file Qt6Test.dll platforms/qoffscreen.dll winprobe.exe form1_tests.exe)
  if(EXISTS "${FOLDER}/${file}")
    message(FATAL_ERROR "the folder holds ${file}, which only the tests need")
  endif()
endforeach()

# Windows' own DLLs: those of the prefix's system32, which the first Wine run makes.
if(NOT EXISTS "${WINEPREFIX}/drive_c/windows/system32/kernel32.dll")
  execute_process(COMMAND "${WINE_RUN}" cmd /c exit RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
endif()
file(GLOB system_dlls RELATIVE "${WINEPREFIX}/drive_c/windows/system32" "${WINEPREFIX}/drive_c/windows/system32/*.dll")
string(TOLOWER "${system_dlls}" system_dlls)
if(NOT system_dlls)
  message(FATAL_ERROR "no system DLLs under ${WINEPREFIX}")
endif()

file(GLOB_RECURSE binaries RELATIVE "${FOLDER}" "${FOLDER}/*.exe" "${FOLDER}/*.dll")
file(GLOB local_dlls RELATIVE "${FOLDER}" "${FOLDER}/*.dll")
string(TOLOWER "${local_dlls}" local_dlls)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${OBJDUMP}" -p "${FOLDER}/${binary}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    # api-ms-win-*: API set names, which the loader maps to system DLLs (Windows 8 and later).
    if(NOT dll IN_LIST local_dlls AND NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
      message(FATAL_ERROR "${binary} needs ${dll}, which is neither in the folder nor in Windows")
    endif()
  endforeach()
  # Stripped: no symbol table left.
  execute_process(COMMAND "${OBJDUMP}" -t "${FOLDER}/${binary}" OUTPUT_VARIABLE symbols)
  if(symbols MATCHES "\n\\[ *[0-9]+\\]")
    message(FATAL_ERROR "${binary} is not stripped")
  endif()
endforeach()
