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

# Stops the check unless at least PERCENT of WHOLE (rounded up) is PART; WHAT names them in the
# message, e.g. "touches took what was aimed at"
function(require_share part whole percent what)
  math(EXPR needed "(${whole} * ${percent} + 99) / 100")
  if(part LESS needed)
    message(FATAL_ERROR "${part} of ${whole} ${what}; ${needed} needed")
  endif()
endfunction()
