# Shared build settings and the helper that turns a source folder into a library.

add_library(tellimoor_options INTERFACE)
target_compile_options(tellimoor_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_include_directories(tellimoor_options INTERFACE ${CMAKE_SOURCE_DIR})
# GCC 12 at -O2 reports "literal" + std::string as memcpy calls of 2^63 bytes that may overlap: a
# false -Wrestrict from its own string header, a dozen times in an optimised build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tellimoor_options INTERFACE -Wno-restrict)
endif()
if(TELLIMOOR_SANITIZE)
  target_compile_options(tellimoor_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tellimoor_options INTERFACE -fsanitize=address,undefined)
endif()

# tm_module(<target> DIR <folder> [DEPS <targets>...])
# Every .cpp under the folder (not recursing into sub-folders listed in EXCLUDE) becomes part of
# the library, so adding a file to a folder needs no edit here.
function(tm_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  foreach(ex IN LISTS M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${M_DIR}/${ex}/")
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC tellimoor_options ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE tellimoor_options ${M_DEPS})
  endif()
endfunction()

# tm_test(<name> DIR <folder> DEPS <targets>...): one GoogleTest executable per source folder.
function(tm_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  # Every test program sets its own environment before main (tests/support/TestEnvironment.cpp):
  # ctest's ENVIRONMENT property, handed through test discovery, keeps only its first variable.
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_compile_definitions(${name} PRIVATE TELLIMOOR_TEST_RESOURCES="${PROJECT_SOURCE_DIR}/resources"
                                             TELLIMOOR_TEST_DATA_DIR="${CMAKE_BINARY_DIR}/test-data/${name}"
                                             TELLIMOOR_TEST_CACHE_DIR="${CMAKE_BINARY_DIR}/test-cache/${name}")
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main tellimoor_testsupport)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
