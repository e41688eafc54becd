# Runs the simulator with ARGS (space-separated) and fails unless it exits 0 and its summary
# ("F frames, D drawn") shows at least one frame in AT_LEAST_ONE_IN drawn: a headless run must
# draw, so the sanitizers see the drawing
include(${CMAKE_CURRENT_LIST_DIR}/RunSimulator.cmake)
separate_arguments(args UNIX_COMMAND "${ARGS}")
run_simulator(out "(monkey|headless|autoplay): " ${args})
if(NOT out MATCHES "([0-9]+) frames, ([0-9]+) drawn")
  message(FATAL_ERROR "no count of the frames drawn in the run's output\n${out}")
endif()
set(frames ${CMAKE_MATCH_1})
set(drawn ${CMAKE_MATCH_2})
math(EXPR needed "(${frames} + ${AT_LEAST_ONE_IN} - 1) / ${AT_LEAST_ONE_IN}")
if(frames EQUAL 0 OR drawn LESS needed)
  message(FATAL_ERROR "${drawn} of ${frames} frames drawn; at least ${needed} needed")
endif()
