# cmake -DNM=nm -DLIBRARY=libalphabet.so -DJAVA=java -DHOST_JAR=host.jar -DDATA_DIR=dir
#       -P no_play_drivers_check.cmake
# The library holds no code of the autoplay bot or the monkey, and the desktop app started from
# it refuses --autoplay, --monkey and --real-presses with the way to build them in
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -C ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${LIBRARY}")
endif()
foreach(driver AutoplayBot:: Monkey:: GameInvariants:: LevelPlayer:: WindowPresses::)
  string(FIND "${symbols}" "${driver}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} holds ${driver}")
  endif()
endforeach()

get_filename_component(library_dir ${LIBRARY} DIRECTORY)
foreach(ask "--autoplay" "--monkey;100" "--real-presses")
  execute_process(COMMAND ${JAVA} -Dabchatch.ads=quiet -Djava.library.path=${library_dir}
                          -cp ${HOST_JAR} org.abchatch.app.AppActivity --headless ${ask}
                          --data-dir ${DATA_DIR}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 2 OR NOT err MATCHES "this build has no autoplay bot or monkey")
    message(FATAL_ERROR "${ask}: exit ${result}, not 2 with the reason:\n${out}${err}")
  endif()
  message(STATUS "${ask}: refused")
endforeach()
