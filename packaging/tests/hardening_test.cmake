# Checks the program in the Debian package that the debian_package test built, as hardening-check
# (devscripts) sees it: every line that Debian's own programs pass, and immediate binding, which
# Debian 12 gives only to some. Control-flow protection is asked for where the C library's start
# files are built for it, since the linker marks a program only when every object of the link
# is; neither Debian 12's nor 13's are, nor then any program of theirs. Stack-clash probes are
# only made for large frames, which delta-y has none of ("unknown"). The fortified calls are the
# fortified_copy test's: hardening-check counts only the libc calls left fortified, and
# delta-y's (memcpy and memmove into containers) all have sizes known only at run time, which it
# reports as "only unprotected functions found", as it does for Debian's apt-get. Two lines are
# x86's alone: control-flow protection, read from x86's feature note, is checked only for an x86
# program; stack-clash probes are looked for as x86 instructions (objdump -M intel), so for
# another processor's program that line is always "unknown" (and objdump says it cannot
# disassemble it).
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${DPKG_DEB}" -x "${packages}" "${SCRATCH}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
set(program "${SCRATCH}/usr/bin/delta-y")

execute_process(COMMAND "${CXX}" -print-file-name=Scrt1.o OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${READELF}" --notes "${start_file}" OUTPUT_VARIABLE notes ERROR_QUIET)
set(cfi "unknown|no")
if(notes MATCHES "x86 feature: IBT, SHSTK")
  set(cfi yes)
endif()
set(rows "Position Independent Executable|yes" "Stack protected|yes" "Read-only relocations|yes"
         "Immediate binding|yes" "Stack clash protection|yes|unknown")
execute_process(COMMAND "${READELF}" --file-header "${program}" OUTPUT_VARIABLE header)
if(header MATCHES "Machine: +(Advanced Micro Devices X86-64|Intel 80386)")
  list(APPEND rows "Control flow integrity|${cfi}")
elseif(NOT header MATCHES "Machine: ")
  message(FATAL_ERROR "readelf cannot read the packaged program's header")
endif()

execute_process(COMMAND "${HARDENING_CHECK}" --verbose "${program}" OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}${err}")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(POP_FRONT row line)
  list(JOIN row "|" expected)
  if(NOT out MATCHES "\n ${line}: (${expected})[,\n]")
    message(SEND_ERROR "hardening-check's \"${line}\" is not ${expected}")
  endif()
endforeach()

execute_process(COMMAND "${READELF}" --section-headers --wide "${program}" OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.comment")
  message(SEND_ERROR "the packaged program keeps its .comment section")
endif()
