# Read by Qt's own configuration when tools/windows cross-builds qtbase for Windows (as
# CMAKE_PROJECT_QtBase_INCLUDE): what that build compiles beyond Qt's configure options.
# Its hash is part of the Qt cache's key, so an edit of it builds a new Qt.

# At the end of qtbase's top folder, when every target is defined.
function(deltay_trim_qt)
  # Qt's bundled HarfBuzz carries its subsetter too, which nothing in qtbase calls (the objects
  # would stay out of Qt6Gui.dll all the same); the rest is compiled as a unity build, as
  # HarfBuzz's own single-file build does, where Qt's -unity-build leaves its bundled
  # libraries out.
  if(TARGET BundledHarfbuzz)
    get_target_property(sources BundledHarfbuzz SOURCES)
    list(FILTER sources EXCLUDE REGEX "(^|/)hb-subset[^/]*\\.cc$")
    set_property(TARGET BundledHarfbuzz PROPERTY SOURCES "${sources}")
    # Qt marks each of them as kept out of unity builds, in HarfBuzz's folder.
    get_target_property(folder BundledHarfbuzz SOURCE_DIR)
    list(TRANSFORM sources PREPEND "${folder}/" REGEX "^[^/$]")
    set_source_files_properties(${sources} TARGET_DIRECTORY BundledHarfbuzz
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION OFF)
    set_property(TARGET BundledHarfbuzz PROPERTY UNITY_BUILD ON)
  endif()
endfunction()
cmake_language(DEFER CALL deltay_trim_qt)
