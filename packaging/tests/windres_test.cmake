# Compiles the Windows resource script with the MinGW-w64 resource compiler and checks that the
# result carries the icon and the version.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND "${WINDRES}" "--preprocessor=${CPP}" --preprocessor-arg=-E --preprocessor-arg=-xc
                        --preprocessor-arg=-DRC_INVOKED -O coff -i "${RC}" -o "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres failed:\n${out}")
endif()
file(READ "${OUT}" object HEX)
# Version strings are stored as UTF-16LE.
foreach(text "${VERSION}" "${TITLE}" "delta-y.exe")
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" utf16 "${hex}")
  string(FIND "${object}" "${utf16}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the compiled resources lack \"${text}\"")
  endif()
endforeach()
# The fixed file version, FILE_VERSION's four numbers: the signature 0xFEEF04BD and the
# structure's version 1.0, then major.minor and patch.tweak as 32-bit words, little-endian.
set(words "bd04effe00000100")
string(REPLACE "." ";" numbers "${FILE_VERSION}")
foreach(k 1 0 3 2)
  list(GET numbers ${k} number)
  math(EXPR low "${number} % 256")
  math(EXPR high "${number} / 256")
  foreach(byte ${low} ${high})
    math(EXPR byte "${byte} + 256" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${byte}" 3 2 byte)
    string(APPEND words "${byte}")
  endforeach()
endforeach()
string(FIND "${object}" "${words}" at)
if(at LESS 0)
  message(FATAL_ERROR "the compiled resources lack file version ${FILE_VERSION}")
endif()
# The icon: its 40-byte bitmap header for 32 x 64 (colour and mask rows), 8 bits a pixel.
string(FIND "${object}" "28000000200000004000000001000800" at)
if(at LESS 0)
  message(FATAL_ERROR "the compiled resources lack the 256-colour icon")
endif()
