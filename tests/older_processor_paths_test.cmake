# The path tests on processors without AVX-512 (and without AVX2), emulated by qemu: each path
# passes where the processor has it and reports itself skipped where it does not, never passed.
#   cmake -DQEMU=<qemu-x86_64> -DTESTS=<gloomhall-tests> -P older_processor_paths_test.cmake
if(NOT QEMU)
  message(FATAL_ERROR "qemu-x86_64 was not found: install qemu-user "
                      "(bash scripts/install-deps.sh test), then configure again")
endif()

set(paths portable avx2 avx512)
set(test_name "Paths/LaneSineCosinePaths.MatchScalarCallsAtTheEdges")
# The emulated processor, then what gtest reports for each of `paths`.
set(cases
  "Westmere|OK|SKIPPED|SKIPPED"
  "Haswell|OK|OK|SKIPPED"
)

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields model)
  execute_process(
    COMMAND ${QEMU} -cpu ${model} ${TESTS} --gtest_filter=${test_name}/*
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "on ${model}: the tests failed (status ${status})\n${output}${errors}")
  endif()
  foreach(path expected IN ZIP_LISTS paths fields)
    if(NOT output MATCHES "\\[ +${expected} \\] ${test_name}/${path} ")
      message(FATAL_ERROR "on ${model}: expected the ${path} path ${expected}\n${output}")
    endif()
  endforeach()
endforeach()
