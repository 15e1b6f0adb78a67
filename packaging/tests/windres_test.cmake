# Compiles the Windows resource script with the MinGW-w64 resource compiler and checks that the
# result carries the icon and the version.
execute_process(COMMAND "${WINDRES}" "--preprocessor=${CPP}" --preprocessor-arg=-E --preprocessor-arg=-xc
                        --preprocessor-arg=-DRC_INVOKED -O coff -i "${RC}" -o "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres failed:\n${out}")
endif()
file(READ "${OUT}" object HEX)
# Version strings are stored as UTF-16LE.
foreach(text "${VERSION}" "Delta - Y Transformation" "delta-y.exe")
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" utf16 "${hex}")
  string(FIND "${object}" "${utf16}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the compiled resources lack \"${text}\"")
  endif()
endforeach()
# The fixed file version 1.0.0.0: signature 0xFEEF04BD, then 1.0 and 0.0 as 32-bit words.
string(FIND "${object}" "bd04effe000001000000010000000000" at)
if(at LESS 0)
  message(FATAL_ERROR "the compiled resources lack file version 1.0.0.0")
endif()
# The icon: its 40-byte bitmap header for 32 x 64 (colour and mask rows), 8 bits a pixel.
string(FIND "${object}" "28000000200000004000000001000800" at)
if(at LESS 0)
  message(FATAL_ERROR "the compiled resources lack the 256-colour icon")
endif()
