# Runs one scenario in a fresh, empty working folder:
#   cmake -DRUNNER=<KavrelScenario> -DSCENARIO=<file> -DWORK=<folder>
#         [-DEXPECTED=<line> [-DEXIT=<code>]] -P run_scenario.cmake
# Without EXPECTED the scenario must pass; with it, it must end with EXIT
# (1, a failure, unless given) and print that line. The runner's own lines
# are shown either way.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/test_certificate.cmake)
execute_process(COMMAND ${RUNNER} ${SCENARIO} ${WORK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT DEFINED EXPECTED)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the scenario failed (exit ${result})")
  endif()
  file(REMOVE_RECURSE ${WORK})
  return()
endif()
if(NOT DEFINED EXIT)
  set(EXIT 1)
endif()
if(NOT result EQUAL EXIT)
  message(FATAL_ERROR "the runner must end this scenario with exit ${EXIT}, it exited ${result}")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the line\n  ${EXPECTED}")
endif()
file(REMOVE_RECURSE ${WORK})
