# cmake -DENGHOST=... -DPLUGIN=... -DEXPECTED=N -DSCRATCH=<folder>
#       [-DKIND=nodes|problems|endings] [-DDEPTH=D] -P check_bench.cmake
# Runs enghost --bench (at depth D when given) on the plug-in and compares
# the total node count;
# with KIND problems enghost --bench --problems and its total report count,
# with KIND endings enghost --bench --endings and its total root-move count.
# The plug-in runs from a fresh copy of the modules of its folder in
# SCRATCH, so that no file an engine keeps beside itself (a learn file
# written by an earlier search) changes the count.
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
if(DEPTH)
  list(APPEND options --depth ${DEPTH})
endif()
if(NOT SCRATCH)
  message(FATAL_ERROR "check_bench.cmake: SCRATCH (a folder for the copy) is required")
endif()
get_filename_component(folder "${PLUGIN}" DIRECTORY)
get_filename_component(name "${PLUGIN}" NAME)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(GLOB modules "${folder}/*.eng" "${folder}/*.dll" "${folder}/*.DLL" "${folder}/*.old")
file(COPY ${modules} DESTINATION "${SCRATCH}")
execute_process(COMMAND "${ENGHOST}" ${options} "${SCRATCH}/${name}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${SCRATCH}")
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
