# Runs the scenario runner on a scenario that must fail and checks that it
# exits non-zero and prints the expected line.
execute_process(COMMAND ${RUNNER} ${SCENARIO}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the runner passed a scenario that must fail:\n${output}${errors}")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the line\n  ${EXPECTED}\ngot:\n${output}${errors}")
endif()
