# Every dependency is a Debian package installed by scripts/setup.sh
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED CONFIG)

# FindJNI on Debian 12 needs JAVA_HOME; derive it from javac when it is not set
if(NOT DEFINED ENV{JAVA_HOME})
  find_program(ABC_JAVAC javac REQUIRED)
  file(REAL_PATH "${ABC_JAVAC}" ABC_JAVAC_REAL)
  get_filename_component(ABC_JAVA_BIN "${ABC_JAVAC_REAL}" DIRECTORY)
  get_filename_component(ABC_JAVA_HOME "${ABC_JAVA_BIN}" DIRECTORY)
  set(ENV{JAVA_HOME} "${ABC_JAVA_HOME}")
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)

include(GoogleTest)

# One test executable per source file, so a broken test never hides the others:
# abc_add_tests(LABEL engine LIBS engine SOURCES a_test.cpp b_test.cpp [OPENS_VIDEO])
# OPENS_VIDEO: the tests start SDL's video, whose Mesa driver leaks by itself and is unloaded
# before the leak check can name it; address and undefined-behaviour checks stay on
function(abc_add_tests)
  cmake_parse_arguments(ARG "OPENS_VIDEO" "LABEL" "LIBS;SOURCES" ${ARGN})
  set(env "")
  if(ARG_OPENS_VIDEO)
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  foreach(src ${ARG_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main abc_warnings)
    target_compile_definitions(${name} PRIVATE ABC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    abc_include_root(${name} PRIVATE tests)
    gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} ${env} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
