# Shared build settings and helpers for every folder of the project.

# Sources are UTF-8; text in memory is GBK byte text, so literals are
# compiled into GBK. The execution character set is named GB18030, GBK's
# superset: every GBK character has the same bytes in both, and the standard
# library's own headers (<chrono> spells a micro sign) only compile with a
# character set that can encode every character they use.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang knows no execution character set but UTF-8; its one use here is the
  # fuzz tree, where literal text keeps its UTF-8 bytes.
  add_compile_options(-Wall -Wextra)
else()
  add_compile_options(-Wall -Wextra -finput-charset=UTF-8 -fexec-charset=GB18030)
endif()

if(DIGPIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The suite is some three hundred programs, each with every library linked
  # in: linked as fixed-address executables (no relocations to carry) with
  # compressed debug sections, a sanitizer tree takes 40 % less disk. Stack
  # traces still name files and lines.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie -Wl,--compress-debug-sections=zlib")
endif()

if(DIGPIT_FUZZ)
  # Every library is instrumented for coverage; only the targets link the
  # fuzzer's main (tests/fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address)
endif()

find_package(Threads REQUIRED)

# Headers are included by their path from the top of the tree:
#   #include "comm/Buffer.h"
# Generated headers live under build/generated.
set(DIGPIT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${DIGPIT_GENERATED_DIR})
# The program folder of the build: the modules the program loads at run
# time from its own folder are put here.
set(DIGPIT_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)

# digpit_library(<name> [GLOB_DIRS <subfolder>...])
# One static library per subsystem folder, from every .cpp of the folder (and
# of the subfolders named). Link dependencies are added by the caller with
# target_link_libraries.
function(digpit_library name)
  cmake_parse_arguments(ARG "" "" "GLOB_DIRS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(sub IN LISTS ARG_GLOB_DIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.c)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    # A folder whose first sources have not arrived yet still gives a library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// placeholder for an empty library\n")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${DIGPIT_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY DIGPIT_LIBRARIES ${name})
endfunction()

# digpit_tests(<folder> LIBS <lib>...)
# Every <name>_test.cpp of the current folder becomes one GoogleTest program
# <folder>_<name>, linked with the libraries given; its cases are registered
# with CTest one by one. Every test runs on the headless display unless it
# starts its own X server (tests/support/XvfbServer.h).
function(digpit_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS;SUPPORT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    set(target ${folder}_${stem}_test)
    add_executable(${target} ${src} ${ARG_SUPPORT})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES TIMEOUT 120 ENVIRONMENT DIGPIT_DISPLAY=headless)
  endforeach()
endfunction()

# digpit_bench(<name> <sources>...)
# A Google Benchmark program linked with every library of the project (static
# libraries, so only what it uses is pulled in).
function(digpit_bench name)
  get_property(libs GLOBAL PROPERTY DIGPIT_LIBRARIES)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${libs} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
