# Installs the build into a scratch prefix and checks that it is a valid desktop application.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(app_id ${APP_ID})
set(expected
    bin/delta-y
    share/applications/${app_id}.desktop
    share/metainfo/${app_id}.metainfo.xml
    share/icons/hicolor/32x32/apps/${app_id}.png
    share/icons/hicolor/64x64/apps/${app_id}.png
    share/icons/hicolor/128x128/apps/${app_id}.png
    share/icons/hicolor/256x256/apps/${app_id}.png
    share/icons/hicolor/scalable/apps/${app_id}.svg
    share/man/man1/delta-y.1.gz
    share/doc/delta-y/copyright
    share/doc/delta-y/changelog.gz)
if(LINTIAN_OVERRIDE)
  list(APPEND expected share/lintian/overrides/delta-y)
endif()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# A PNG's header holds its width and height as big-endian words at bytes 16 and 20.
foreach(size 32 64 128 256)
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${app_id}.png" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 dimensions)
  string(SUBSTRING "${dimensions}" 0 8 width)
  string(SUBSTRING "${dimensions}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "the ${size}x${size} icon is ${width} x ${height}")
  endif()
endforeach()
file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/${app_id}.svg" svg)
if(NOT svg MATCHES "viewBox=\"0 0 32 32\"" OR NOT svg MATCHES "fill=\"#c4c4c4\"" OR NOT svg MATCHES "fill=\"#0000ff\"")
  message(FATAL_ERROR "the scalable icon is not the 32 x 32 design")
endif()

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/${app_id}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "desktop-file-validate: ${rc} ${out}")
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate found problems")
endif()

# Errors and warnings fail the validation; infos and pedantic notes do not. AppStream 1.0 and
# later warn of a missing home page, and while the program has none, that warning is accepted.
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${PREFIX}/share/metainfo/${app_id}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "appstreamcli validate: ${rc} ${out}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" problems "${out}")
set(accepted)
set(unexpected)
foreach(problem IN LISTS problems)
  string(STRIP "${problem}" problem)
  if(HOMEPAGE STREQUAL "" AND problem MATCHES "^W: ${app_id}:~: url-homepage-missing$")
    list(APPEND accepted "${problem}")
  else()
    list(APPEND unexpected "${problem}")
  endif()
endforeach()
if(unexpected OR NOT (rc EQUAL 0 AND out MATCHES "Validation was successful" OR accepted))
  message(FATAL_ERROR "appstreamcli found problems")
endif()
# lintian validates the same way: the package's override for that warning is there just when
# the warning is.
if(accepted AND NOT LINTIAN_OVERRIDE)
  message(FATAL_ERROR "AppStream warns of the missing home page, but the package has no lintian override for it")
elseif(LINTIAN_OVERRIDE AND NOT accepted)
  message(FATAL_ERROR "the package has a lintian override for a missing home page that AppStream does not warn of")
endif()
file(READ "${PREFIX}/share/metainfo/${app_id}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metainfo does not list release ${VERSION}")
endif()
if(NOT metainfo MATCHES "<developer id=\"[^\"]+\">[ \n]*<name>[^<]+</name>")
  message(FATAL_ERROR "the metainfo names no developer with an id and a name")
endif()
if(HOMEPAGE STREQUAL "" AND metainfo MATCHES "<url")
  message(FATAL_ERROR "the metainfo names a home page, but the build has none")
endif()

file(READ "${PREFIX}/share/doc/delta-y/copyright" copyright)
if(NOT copyright MATCHES "License: MIT" OR NOT copyright MATCHES "Permission is hereby granted, free of charge")
  message(FATAL_ERROR "the copyright file does not carry the MIT licence")
endif()
if(NOT metainfo MATCHES "<project_license>MIT</project_license>")
  message(FATAL_ERROR "the metainfo does not name the MIT licence")
endif()
