# The web build's dependencies: SDL2, its image, mixer and ttf libraries and nlohmann-json, built
# to WebAssembly from Debian's sources by scripts/web.sh and found through CMAKE_PREFIX_PATH
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image's configuration asks for libpng and libjpeg even when, as here, its stb backend
# decodes both; these names stand for the decoders already inside the library
foreach(decoder PNG::PNG JPEG::JPEG)
  add_library(${decoder} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)

# Static builds export only the -static names; the engine links the plain ones
foreach(lib SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib} INTERFACE ${lib}-static)
  endif()
endforeach()

# The page runs on the browser's main thread alone, so it needs no shared memory and no special
# server headers: the engine's thread target brings no flags here
add_library(Threads::Threads INTERFACE IMPORTED)

# The bridge speaks JNI to the page's host as it does to the Java one; only the JDK's headers
# are needed, found beside javac as on the desktop
find_program(ABC_JAVAC javac REQUIRED NO_CMAKE_FIND_ROOT_PATH)
file(REAL_PATH "${ABC_JAVAC}" ABC_JAVAC_REAL)
get_filename_component(ABC_JAVA_BIN "${ABC_JAVAC_REAL}" DIRECTORY)
get_filename_component(ABC_JAVA_HOME "${ABC_JAVA_BIN}" DIRECTORY)
add_library(JNI::JNI INTERFACE IMPORTED)
target_include_directories(JNI::JNI SYSTEM INTERFACE ${ABC_JAVA_HOME}/include ${ABC_JAVA_HOME}/include/linux)
