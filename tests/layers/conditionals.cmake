# Fails when a file of the platform, the program or the tools asks which host or system it is
# built for (__EMSCRIPTEN__, _WIN32, __linux__, __APPLE__, __unix__): one CMake choice of host
# picks the files instead (platform/process/spawn_none.cpp beside spawn.cpp). Names every
# such line.
#   cmake -DSOURCE_DIR=<tree> -P conditionals.cmake
cmake_minimum_required(VERSION 3.25)
set(folders platform game ai app render store dialogs shell resources langcomp tools)
set(report "")
set(count 0)
foreach(folder ${folders})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  foreach(file ${files})
    math(EXPR count "${count} + 1")
    file(STRINGS ${SOURCE_DIR}/${file} lines
         REGEX "__EMSCRIPTEN|(^|[^A-Za-z0-9_])(_WIN32|__linux__|__APPLE__|__unix__)([^A-Za-z0-9_]|$)")
    foreach(line ${lines})
      string(STRIP "${line}" line)
      string(APPEND report "\n  ${file}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(report)
  message(FATAL_ERROR "A file asks which host it is built for:${report}")
endif()
message(STATUS "${count} files, none asks which host it is built for")
