# A run whose first screenshot cannot be saved (a folder is in its way) plays on and then exits
# with a failure that says so
file(REMOVE_RECURSE ${SHOTS_DIR})
file(MAKE_DIRECTORY ${SHOTS_DIR}/0001-scene-loading.png)
execute_process(COMMAND ${SIM} --headless --seconds 3 --screenshots ${SHOTS_DIR}
                        --data-dir ${DATA_DIR}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "the run exited with ${code}, not 1\n${out}\n${err}")
endif()
if(NOT err MATCHES "could not save 1 of the screenshots")
  message(FATAL_ERROR "no line about the unsaved screenshot\n${err}")
endif()
if(NOT EXISTS ${SHOTS_DIR}/0002-end.png)
  message(FATAL_ERROR "the screenshots after the unsaved one were not taken")
endif()
