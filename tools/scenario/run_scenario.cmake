# Runs one scenario in a fresh, empty working folder:
#   cmake -DRUNNER=<KavrelScenario> -DSCENARIO=<file> -DWORK=<folder> [-DQT=1]
#         [-DEXPECTED=<line> [-DEXIT=<code>]] -P run_scenario.cmake
# QT runs it on the Qt widgets (KavrelScenario --qt); the pictures of a
# failed run's steps stand beside the working folder. With PICTURE the
# failure must name a picture that was saved.
# Without EXPECTED the scenario must pass; with it, it must end with EXIT
# (1, a failure, unless given) and print that line. The runner's own lines
# are shown either way.
file(REMOVE_RECURSE ${WORK})
file(GLOB old_pictures ${WORK}-*.png)
if(old_pictures)
  file(REMOVE ${old_pictures})
endif()
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/test_certificate.cmake)
set(options)
if(QT)
  set(options --qt)
endif()
execute_process(COMMAND ${RUNNER} ${options} ${SCENARIO} ${WORK}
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
if(PICTURE)
  if(NOT output MATCHES "\\(picture: ([^)]+\\.png)\\)")
    message(FATAL_ERROR "the failure names no picture")
  endif()
  set(picture ${CMAKE_MATCH_1})
  if(NOT EXISTS ${picture})
    message(FATAL_ERROR "the picture ${picture} was not saved")
  endif()
  file(SIZE ${picture} bytes)
  if(bytes LESS 1000)
    message(FATAL_ERROR "the picture ${picture} holds no image (${bytes} bytes)")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
