# gloomhall-headless as a user runs it: a fixture through a file and through standard input,
# a malformed script, a missing file and a wrong command line.
file(MAKE_DIRECTORY ${WORK})
# A cross build runs the program through its emulator (wine).
set(HEADLESS ${EMULATOR} ${HEADLESS})

function(expect_run description expected_status)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "${description}: exit status ${status}, expected ${expected_status}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match description text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${description}: expected to match '${pattern}':\n${text}")
  endif()
endfunction()

file(READ ${FIXTURES}/enter-then-escape.out expected)
expect_run("script file" 0 ${HEADLESS} ${FIXTURES}/enter-then-escape.txt)
if(NOT last_out STREQUAL expected)
  message(FATAL_ERROR "script file: transcript differs from the fixture")
endif()
expect_run("standard input" 0 ${HEADLESS} INPUT_FILE ${FIXTURES}/enter-then-escape.txt)
if(NOT last_out STREQUAL expected)
  message(FATAL_ERROR "standard input: transcript differs from the fixture")
endif()

file(WRITE ${WORK}/bad.txt "0\n166667\n# fine so far\n166667 +JUMP\n")
expect_run("malformed script" 2 ${HEADLESS} ${WORK}/bad.txt)
expect_match("malformed script" "${last_err}" "bad.txt: line 4: unknown key 'JUMP'")
if(NOT last_out STREQUAL "")
  message(FATAL_ERROR "malformed script: something ran: ${last_out}")
endif()

expect_run("missing script" 2 ${HEADLESS} ${WORK}/no-such-script.txt)
expect_match("missing script" "${last_err}" "cannot open script")
expect_run("two arguments" 2 ${HEADLESS} a b)
expect_match("two arguments" "${last_err}" "usage: gloomhall-headless")

file(WRITE ${WORK}/short.txt "0\n")
expect_run("script ends" 0 ${HEADLESS} ${WORK}/short.txt)
expect_match("script ends" "${last_out}" "activate 1\nend of script\n$")
