# A Qt Test program and its test, on Qt's offscreen platform:
#   deltay_add_qt_test(NAME SOURCES source... LIBRARIES library... [TIMEOUT seconds])
# The program links Qt Test besides the libraries named, and runs whole as the test NAME
# (60 s unless TIMEOUT says otherwise). Other runs of the same program add tests of their own.
find_package(Qt6 REQUIRED COMPONENTS Test)

function(deltay_add_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "SOURCES;LIBRARIES")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${arg_TIMEOUT})
endfunction()
