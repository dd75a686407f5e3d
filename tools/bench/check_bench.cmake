# cmake -DENGHOST=... -DPLUGIN=... -DEXPECTED=N [-DKIND=nodes|problems|endings] -P check_bench.cmake
# Runs enghost --bench on the plug-in and compares the total node count;
# with KIND problems enghost --bench --problems and its total report count,
# with KIND endings enghost --bench --endings and its total root-move count.
if(KIND STREQUAL "problems")
  set(options --bench --problems)
  set(what reports)
elseif(KIND STREQUAL "endings")
  set(options --bench --endings)
  set(what moves)
else()
  set(options --bench)
  set(what nodes)
endif()
execute_process(COMMAND "${ENGHOST}" ${options} "${PLUGIN}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "enghost ${options} failed (${status}): ${errors}")
endif()
if(NOT output MATCHES "bench ${what} ([0-9]+)")
  message(FATAL_ERROR "no bench ${what} count in:\n${output}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL EXPECTED)
  message(FATAL_ERROR "bench of ${PLUGIN}: ${CMAKE_MATCH_1} ${what}, testdata/bench.txt says ${EXPECTED}")
endif()
message(STATUS "bench ${CMAKE_MATCH_1} ${what}, as recorded")
