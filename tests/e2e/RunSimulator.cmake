# Included by the checks that run the simulator: run_simulator(OUT SHOWN ARG...) runs ${SIM}
# with the arguments, shows the lines of its output that start with SHOWN (a regex), stops the
# check unless the run exited 0, and leaves the output in OUT
function(run_simulator out shown)
  execute_process(COMMAND ${SIM} ${ARGN}
                  OUTPUT_VARIABLE output ERROR_VARIABLE err RESULT_VARIABLE code)
  string(REGEX MATCHALL "${shown}[^\n]*" lines "${output}")
  foreach(line IN LISTS lines)
    message(STATUS "${line}")
  endforeach()
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run exited with ${code}\n${output}\n${err}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()
