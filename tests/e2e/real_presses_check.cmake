# Runs the simulator with ARGS (space-separated) and its presses through the window, and fails
# unless at least MIN_PRESSES pieces and as many letters were pressed and, of each kind, at least
# MIN_PERCENT took what was pressed and moved with the drag
include(${CMAKE_CURRENT_LIST_DIR}/RunSimulator.cmake)
separate_arguments(args UNIX_COMMAND "${ARGS}")
run_simulator(out "presses: " --headless --real-presses ${args})
foreach(kind pieces letters)
  if(NOT out MATCHES "presses: ${kind}: ([0-9]+) of ([0-9]+) took")
    message(FATAL_ERROR "no line for the ${kind} in the run's output\n${out}")
  endif()
  set(followed ${CMAKE_MATCH_1})
  set(pressed ${CMAKE_MATCH_2})
  if(pressed LESS MIN_PRESSES)
    message(FATAL_ERROR "only ${pressed} ${kind} were pressed; at least ${MIN_PRESSES} needed")
  endif()
  require_share(${followed} ${pressed} ${MIN_PERCENT}
                "presses on ${kind} took the one pressed and moved it with the drag")
endforeach()
