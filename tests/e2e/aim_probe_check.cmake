# Runs the simulator's aim probe, with MORE_ARGS (space-separated, if given) for the window and
# the levels, and fails when fewer than MIN_PERCENT of the aimed touches took what was aimed at,
# or when the probe's last line is missing
include(${CMAKE_CURRENT_LIST_DIR}/RunSimulator.cmake)
separate_arguments(more UNIX_COMMAND "${MORE_ARGS}")
run_simulator(out "aim: " --headless --aim-probe ${TOUCHES} --seed ${SEED} --data-dir ${DATA_DIR}
              ${more})
if(NOT out MATCHES "aim: ([0-9]+) of ([0-9]+) touches took what was aimed at")
  message(FATAL_ERROR "no aim line in the probe's output\n${out}")
endif()
set(taken ${CMAKE_MATCH_1})
set(aimed ${CMAKE_MATCH_2})
if(aimed LESS TOUCHES)
  message(FATAL_ERROR "only ${aimed} of the ${TOUCHES} touches found something to aim at")
endif()
require_share(${taken} ${aimed} ${MIN_PERCENT} "touches took what was aimed at")
