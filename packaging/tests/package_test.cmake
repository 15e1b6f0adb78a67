# Builds the Debian package with CPack and checks its fields and contents.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${packages}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${packages}" Package Version Architecture Depends Recommends
                OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
message(STATUS "${fields}")
foreach(expected "Package: delta-y" "Version: ${VERSION}" "Architecture: ${ARCHITECTURE}" "libqt6widgets6" "fonts-liberation"
                 "qt6-qpa-plugins" "Recommends: qt6-wayland")
  string(FIND "${fields}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package fields lack \"${expected}\"")
  endif()
endforeach()

execute_process(COMMAND "${DPKG_DEB}" --contents "${packages}" OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
set(app_id ${APP_ID})
foreach(path
        ./usr/bin/delta-y
        ./usr/share/applications/${app_id}.desktop
        ./usr/share/metainfo/${app_id}.metainfo.xml
        ./usr/share/icons/hicolor/32x32/apps/${app_id}.png
        ./usr/share/icons/hicolor/256x256/apps/${app_id}.png
        ./usr/share/icons/hicolor/scalable/apps/${app_id}.svg
        ./usr/share/man/man1/delta-y.1.gz
        ./usr/share/doc/delta-y/copyright
        ./usr/share/doc/delta-y/changelog.gz)
  string(FIND "${contents}" " ${path}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package lacks ${path}:\n${contents}")
  endif()
endforeach()
