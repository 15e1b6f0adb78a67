# Runs the fortify probe with an argument that fits its eight-byte buffer and with ones that do
# not: the first is printed, the others end the program with the fortified copy's own message
# (a stack protector alone would say "stack smashing detected" instead, after the overwrite).
foreach(row "fits|1234567|0|^1234567\n$"
            "one byte over|12345678|aborted|buffer overflow detected"
            "twice the size|123456789abcdef|aborted|buffer overflow detected")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 argument)
  list(GET row 2 expected_result)
  list(GET row 3 expected_output)
  execute_process(COMMAND "${PROBE}" "${argument}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result aborted)
  if(rc STREQUAL "0")
    set(result 0)
  endif()
  if(NOT result STREQUAL expected_result OR NOT "${out}${err}" MATCHES "${expected_output}")
    message(SEND_ERROR "${name} (\"${argument}\"): status ${rc}, output \"${out}${err}\"; expected ${expected_result}, \"${expected_output}\"")
  else()
    message(STATUS "${name}: status ${rc}, ${out}${err}")
  endif()
endforeach()
