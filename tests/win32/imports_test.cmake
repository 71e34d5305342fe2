# gloomhall.exe imports exactly the console, keyboard, sound and C runtime DLLs that every
# Windows has: anything else (libstdc++, libwinpthread, ...) would make it fail to start.
set(expected "KERNEL32.DLL;MSVCRT.DLL;USER32.DLL;WINMM.DLL")

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed (${status}):\n${err}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
set(imported "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" name "${line}")
  string(TOUPPER "${name}" name)
  list(APPEND imported "${name}")
endforeach()
list(REMOVE_DUPLICATES imported)
list(SORT imported)

if(NOT imported STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} imports '${imported}', expected exactly '${expected}'")
endif()
