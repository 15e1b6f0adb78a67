# Configures the project with its tests, as a packager would on a machine without the tools of
# the optional suites: Weston, lintian, hardening-check, rpm, rpmbuild, rpmlint, Wine,
# clang-format and shellcheck are hidden from the search by a PATH of its own, which holds every
# other program of the real one.
# The configuring must succeed without a CMake warning and say that the suites named in OFF
# ("|" between them) are off. ARGUMENTS ("|" between them) go to CMake besides the compiler, CXX.
file(REMOVE_RECURSE "${SCRATCH}")
set(bin "${SCRATCH}/bin")
file(MAKE_DIRECTORY "${bin}")
execute_process(COMMAND sh -c [[
    IFS=:
    for dir in $PATH; do
        for program in "$dir"/*; do
            name=${program##*/}
            case $name in weston*|lintian*|hardening-check|rpm*|wine*|clang-format*|shellcheck) continue ;; esac
            [ -e "$1/$name" ] || ln -s "$program" "$1/$name"
        done
    done]] sh "${bin}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot make the PATH without the optional suites' tools")
endif()
string(REPLACE ":" ";" path "$ENV{PATH}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
string(REPLACE "|" ";" off "${OFF}")

# CMake also looks in the system's own program folders, whatever PATH says.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${bin}"
                        "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}/build" -DBUILD_TESTING=ON
                        "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_IGNORE_PATH=${path}" ${arguments}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring without the optional suites' tools failed (${rc}):\n${out}${err}")
endif()
# Nor does it warn, of deprecated CMake use above all, on the CMake of any release.
if(err MATCHES "CMake [A-Za-z ]*Warning")
  message(FATAL_ERROR "configuring without the optional suites' tools warns:\n${err}")
endif()

string(FIND "${out}" "The following features have been disabled:" at)
if(at LESS 0)
  message(FATAL_ERROR "configuring says no suite is off:\n${out}")
endif()
string(SUBSTRING "${out}" ${at} -1 disabled)
message(STATUS "${disabled}")
foreach(suite IN LISTS off)
  if(NOT disabled MATCHES "\n \\* ${suite},")
    message(FATAL_ERROR "configuring does not say that the ${suite} are off")
  endif()
endforeach()
