cmake_minimum_required(VERSION 3.25)
# Installs the build into FOLDER as CPack does and checks that it is self-contained: the
# program and its DLLs at the top, the platform plugin in platforms/, and every DLL that one of
# them imports either in the folder or among Windows' own (as the Wine prefix has them). Every
# file is hardened as Windows expects (ASLR with high-entropy addresses, DEP, relocations kept),
# the program's code and Qt's have the stack protector, and the Qt licence texts and NOTICE.txt are those
# of the Qt whose DLLs ship.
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
foreach(file Qt6Test.dll platforms/qoffscreen.dll winprobe.exe form1_fonts_tests.exe)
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
  # ASLR (with 64-bit high-entropy addresses) and DEP, and the relocations that ASLR needs.
  foreach(flag HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
    if(NOT dump MATCHES "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)*[ \t]+${flag}\n")
      message(FATAL_ERROR "${binary} lacks ${flag}")
    endif()
  endforeach()
  if(dump MATCHES "relocations stripped" OR NOT dump MATCHES "Entry 5 [0-9a-fA-F]+ 0*[1-9a-fA-F][0-9a-fA-F]* Base Relocation Directory")
    message(FATAL_ERROR "${binary} has no relocations")
  endif()
  # Stripped: no symbol table left.
  execute_process(COMMAND "${OBJDUMP}" -t "${FOLDER}/${binary}" OUTPUT_VARIABLE symbols)
  if(symbols MATCHES "\n\\[ *[0-9]+\\]")
    message(FATAL_ERROR "${binary} is not stripped")
  endif()
endforeach()

# The stack protector: the program's own code is compiled with it, which leaves references to
# the guard's check in its libraries (the program itself is stripped of its symbols). The check
# comes from mingw-w64's run time, linked in, not from a libssp-0.dll.
foreach(library IN LISTS PROGRAM_LIBRARIES)
  execute_process(COMMAND "${NM}" "${library}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT symbols MATCHES " U __stack_chk_fail\n")
    get_filename_component(name "${library}" NAME)
    message(FATAL_ERROR "${name} was compiled without the stack protector")
  endif()
endforeach()
if(EXISTS "${FOLDER}/libssp-0.dll")
  message(FATAL_ERROR "the folder holds libssp-0.dll")
endif()
# Qt's DLLs: built with Qt's own stack-protector feature.
file(GLOB qt_config "${QT_PREFIX}/include/QtCore/*/QtCore/private/qconfig_p.h")
if(NOT qt_config)
  message(FATAL_ERROR "no qconfig_p.h under ${QT_PREFIX}")
endif()
file(STRINGS "${qt_config}" protector REGEX "^#define QT_FEATURE_stack_protector 1$")
if(NOT protector)
  message(FATAL_ERROR "Qt was built without its stack protector")
endif()

# Qt: NOTICE.txt names the version of the DLLs, and the licence texts are those of that very Qt,
# from its source package (whose version the cached Qt records first).
file(STRINGS "${FOLDER}/Qt6Core.dll" versions ENCODING UTF-16LE REGEX "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
list(GET versions 0 dll_version)
string(REGEX REPLACE "\\.[0-9]+$" "" dll_version "${dll_version}")
file(READ "${FOLDER}/NOTICE.txt" notice)
if(NOT notice MATCHES "\n *Qt ${dll_version}, used under")
  message(FATAL_ERROR "NOTICE.txt does not name Qt ${dll_version}, the version of Qt6Core.dll")
endif()
file(STRINGS "${QT_PREFIX}/delta-y-key.txt" package_version LIMIT_COUNT 1)
string(REGEX REPLACE "^[0-9]+:" "" package_version "${package_version}")
if(NOT package_version MATCHES "^${dll_version}[+~-]")
  message(FATAL_ERROR "the licence texts come from qt6-base ${package_version}, the DLLs are Qt ${dll_version}")
endif()
file(GLOB licences RELATIVE "${QT_PREFIX}/share/licenses/qtbase" "${QT_PREFIX}/share/licenses/qtbase/*")
file(GLOB shipped RELATIVE "${FOLDER}/licenses/qtbase" "${FOLDER}/licenses/qtbase/*")
if(NOT licences OR NOT shipped STREQUAL licences)
  message(FATAL_ERROR "the folder's Qt licences are\n  ${shipped}\nnot the Qt's\n  ${licences}")
endif()
foreach(file IN LISTS licences)
  file(SHA256 "${QT_PREFIX}/share/licenses/qtbase/${file}" want)
  file(SHA256 "${FOLDER}/licenses/qtbase/${file}" got)
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "licenses/qtbase/${file} is not the Qt's")
  endif()
endforeach()
