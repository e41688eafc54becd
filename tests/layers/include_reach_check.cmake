# cmake -DCXX=compiler -DLIBRARY=name -DREACHED=a,b -DHEADERS=x/h.h,y/h.h -DINCLUDES=dir|dir
#       -DWORK=folder -P include_reach_check.cmake
# Preprocesses each header through a source that includes it, with the library's include path.
# A header whose folder is in REACHED must be found; any other must fail as not found
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" reached "${REACHED}")
string(REPLACE "," ";" headers "${HEADERS}")
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -E -o /dev/null)
foreach(dir ${includes})
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

set(failures "")
foreach(header ${headers})
  string(REGEX REPLACE "/.*" "" folder ${header})
  string(MAKE_C_IDENTIFIER ${header} probe)
  file(WRITE ${WORK}/${probe}.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} ${flags} ${WORK}/${probe}.cpp
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REGEX MATCH "${header}[^\n]*(No such file|not found)|'${header}' file not found" missing
         "${errors}")
  if(folder IN_LIST reached)
    if(NOT result EQUAL 0)
      string(APPEND failures "${LIBRARY} cannot reach ${header}:\n${errors}\n")
    endif()
  elseif(result EQUAL 0)
    string(APPEND failures "${LIBRARY} reaches ${header}, a layer above it\n")
  elseif(NOT missing)
    string(APPEND failures "${LIBRARY} fails on ${header} for another reason than not finding it:\n${errors}\n")
  else()
    message(STATUS "${LIBRARY}: ${header} is out of reach")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
