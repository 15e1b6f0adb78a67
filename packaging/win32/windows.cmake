# Windows: the program's resources, the run-time DLLs it needs beside it, its installation as
# one self-contained folder, and CPack's NSIS installer and ZIP of that folder.
# Included from packaging/CMakeLists.txt.
enable_language(RC)

# DELTAY_SOURCE_DATE_EPOCH (cmake/source-date-epoch.cmake) is the one time the packages record:
# the DLLs' PE time stamps, the times of the files in the ZIP and in the installer. The tests of
# the packages (tests/win32) check for it too.
target_sources(delta-y PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/delta-y.rc)
add_dependencies(delta-y icons)
# Linked stripped and without a link time stamp, the program is the same file in bin/, in the
# folder and in both packages.
target_link_options(delta-y PRIVATE -s -Wl,--no-insert-timestamp)
# windres reads the icon named in the script; a new icon must rebuild the resources.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/delta-y.rc PROPERTIES OBJECT_DEPENDS ${ICON_FILE})

# The DLL behind an imported Qt target.
function(deltay_imported_dll target out)
  get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
  list(GET configs 0 config)
  get_target_property(location ${target} IMPORTED_LOCATION_${config})
  set(${out} ${location} PARENT_SCOPE)
endfunction()

# The C++ run time of the compiler, as the compiler finds it.
function(deltay_compiler_dll name out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE location OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${location}" OR NOT EXISTS "${location}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know ${name}")
  endif()
  set(${out} ${location} PARENT_SCOPE)
endfunction()

set(runtime_dlls)
foreach(target Qt6::Core Qt6::Gui Qt6::Widgets)
  deltay_imported_dll(${target} dll)
  list(APPEND runtime_dlls ${dll})
endforeach()
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  deltay_compiler_dll(${name} dll)
  list(APPEND runtime_dlls ${dll})
endforeach()
set(test_dlls)
if(BUILD_TESTING)
  # The window's tests link Qt Test; it is not installed.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  deltay_imported_dll(Qt6::Test test_dlls)
endif()
# Debian's Qt leaves the plugins' targets out of find_package(Qt6) (QT_SKIP_AUTO_PLUGIN_INCLUSION
# is on there), so the two platforms used here are asked for by name.
foreach(plugin QWindowsIntegrationPlugin QOffscreenIntegrationPlugin)
  if(NOT TARGET Qt6::${plugin})
    find_package(Qt6${plugin} REQUIRED CONFIG PATHS ${Qt6Gui_DIR} NO_DEFAULT_PATH)
  endif()
endforeach()
deltay_imported_dll(Qt6::QWindowsIntegrationPlugin windows_platform_dll)
# The offscreen platform serves only the tests under Wine; it is not installed.
deltay_imported_dll(Qt6::QOffscreenIntegrationPlugin offscreen_platform_dll)

# Stripped copies beside the programs in bin/: the tests run from there, and the installation
# takes the same files. Stripping writes each DLL's header anew, with a PE time stamp (and so a
# checksum) of the time it runs, unless SOURCE_DATE_EPOCH gives one.
set(runtime_dir ${PROJECT_BINARY_DIR}/bin)
set(runtime_copies)
foreach(dll IN LISTS runtime_dlls test_dlls windows_platform_dll offscreen_platform_dll)
  get_filename_component(name ${dll} NAME)
  if(dll IN_LIST runtime_dlls OR dll IN_LIST test_dlls)
    set(copy ${runtime_dir}/${name})
  else()
    set(copy ${runtime_dir}/platforms/${name})
  endif()
  add_custom_command(OUTPUT ${copy}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/platforms
                     COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${DELTAY_SOURCE_DATE_EPOCH}
                             ${CMAKE_STRIP} --strip-all -o ${copy} ${dll}
                     DEPENDS ${dll}
                     VERBATIM)
  list(APPEND runtime_copies ${copy})
endforeach()
add_custom_target(windows_runtime ALL DEPENDS ${runtime_copies} COMMENT "Stripped run-time DLLs in bin/")
add_dependencies(delta-y windows_runtime)

# The installed folder: the program at its top, beside its DLLs, like any portable Windows tool.
# Folders are made with one mode, whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS delta-y RUNTIME DESTINATION .)
foreach(dll IN LISTS runtime_dlls)
  get_filename_component(name ${dll} NAME)
  install(FILES ${runtime_dir}/${name} DESTINATION .)
endforeach()
get_filename_component(name ${windows_platform_dll} NAME)
install(FILES ${runtime_dir}/platforms/${name} DESTINATION platforms)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/win32/NOTICE.txt.in ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt DESTINATION .)
# Qt's licence texts, kept with the cross-built Qt (tools/windows-qt puts them there).
file(GLOB qt_licences ${QT6_INSTALL_PREFIX}/share/licenses/qtbase/*)
if(qt_licences)
  install(FILES ${qt_licences} DESTINATION licenses/qtbase)
endif()
# The faces delta-y.exe carries (platform/CMakeLists.txt): their copyright file and licence.
install(FILES ${DELTAY_WINDOWS_FONTS}/../../../doc/fonts-liberation/copyright
        DESTINATION licenses/fonts-liberation RENAME copyright.txt)
# The compiler's run-time libraries: their copyright files as Debian ships them.
set(DELTAY_MINGW_DOC_DIR /usr/share/doc CACHE PATH "Where the MinGW-w64 packages' copyright files are")
foreach(pair "gcc-mingw-w64-base;gcc-copyright.txt" "mingw-w64-common;mingw-w64-copyright.txt")
  list(GET pair 0 package)
  list(GET pair 1 name)
  if(EXISTS ${DELTAY_MINGW_DOC_DIR}/${package}/copyright)
    install(FILES ${DELTAY_MINGW_DOC_DIR}/${package}/copyright DESTINATION licenses/mingw-w64 RENAME ${name})
  endif()
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
# What CPack has staged for a package gets the one time before it is packed: the ZIP's entries
# and the installer's files record the times of the files they are made of.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/fixed-times.cmake)
set(CPACK_DELTAY_SOURCE_DATE_EPOCH ${DELTAY_SOURCE_DATE_EPOCH})
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${DELTAY_TITLE}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${CPACK_PACKAGE_NAME})
set(CPACK_PACKAGE_EXECUTABLES delta-y "${DELTAY_TITLE}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt)

set(CPACK_NSIS_PACKAGE_NAME "${DELTAY_TITLE}")
set(CPACK_NSIS_DISPLAY_NAME "${DELTAY_TITLE}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME delta-y.exe)
set(CPACK_NSIS_MUI_ICON ${ICON_FILE})
set(CPACK_NSIS_MUI_UNIICON ${ICON_FILE})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for the 64-bit program: it writes to the 64-bit registry and Program Files,
# and needs no 32-bit support on the machine (nor in Wine).
# NSIS stores the time of every file it packs (SetDateSave, on by default), including the
# options page that CPack writes just before packing: that one is packed without. The program's
# files, which have the one time above, are packed with theirs and installed with it. (The
# setting holds for the lines of the script that follow it, sections and functions alike.)
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetDateSave on")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "SetDateSave off")
include(CPack)
