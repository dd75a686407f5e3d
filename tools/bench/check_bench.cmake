# cmake -DENGHOST=... -DPLUGIN=... -DEXPECTED=N [-DDEPTH=D] -P check_bench.cmake
# Runs enghost --bench (at depth D when given) on the plug-in and compares
# the total node count.
set(options --bench)
if(DEPTH)
  list(APPEND options --depth ${DEPTH})
endif()
execute_process(COMMAND "${ENGHOST}" ${options} "${PLUGIN}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "enghost ${options} failed (${status}): ${errors}")
endif()
if(NOT output MATCHES "bench nodes ([0-9]+)")
  message(FATAL_ERROR "no bench node count in:\n${output}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL EXPECTED)
  message(FATAL_ERROR "bench of ${PLUGIN}: ${CMAKE_MATCH_1} nodes, testdata/bench.txt says ${EXPECTED}")
endif()
message(STATUS "bench ${CMAKE_MATCH_1} nodes, as recorded")
