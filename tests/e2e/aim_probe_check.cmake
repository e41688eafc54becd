# Runs the simulator's aim probe and fails when fewer than MIN_PERCENT of the aimed touches took
# what was aimed at, or when the probe's last line is missing
execute_process(COMMAND ${SIM} --headless --aim-probe ${TOUCHES} --seed ${SEED}
                        --data-dir ${DATA_DIR}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(REGEX MATCHALL "aim: [^\n]*" lines "${out}")
foreach(line IN LISTS lines)
  message(STATUS "${line}")
endforeach()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the aim probe exited with ${code}\n${out}\n${err}")
endif()
if(NOT out MATCHES "aim: ([0-9]+) of ([0-9]+) touches took what was aimed at")
  message(FATAL_ERROR "no aim line in the probe's output\n${out}")
endif()
set(taken ${CMAKE_MATCH_1})
set(aimed ${CMAKE_MATCH_2})
if(aimed LESS TOUCHES)
  message(FATAL_ERROR "only ${aimed} of the ${TOUCHES} touches found something to aim at")
endif()
math(EXPR needed "(${aimed} * ${MIN_PERCENT} + 99) / 100")
if(taken LESS needed)
  message(FATAL_ERROR "${taken} of ${aimed} touches took what was aimed at; ${needed} needed")
endif()
