# The tests that run threads. The program starts threads only in the parts
# listed in VESK_THREAD_PARTS (CMakeLists.txt), each with what a test of it
# names (a regular expression over its code); configuring fails when another
# file of the program starts one. A test file (*Test.cpp) that names any of
# them or starts a thread itself is a test of threads: the ThreadSanitizer
# build (scripts/test-threads) builds only those, with the test programs'
# support files (the other files of their folders), and the other builds
# list them for tests/ThreadStarts.cpp, which fails any other test that
# starts a thread all the same.
#
# Only code counts: what a comment names neither starts a thread nor makes a
# test one of threads, while text in quotes is code. Every file read here is
# a file the configuration depends on, so an edit of it configures again.

# out: the text of the C++ file without its comments (a "//" or "/*" inside a
# string or character literal starts none). The characters ";", "[" and "]",
# which a CMake list would take as its own, are read as blanks.
function(vesk_code_of out file)
  file(READ "${file}" text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX MATCHALL
    "\"[^\"\\\n]*(\\\\.[^\"\\\n]*)*\"|'[^'\\\n]*(\\\\.[^'\\\n]*)*'|//[^\n]*|/\\*[^*]*\\*+([^*/][^*]*\\*+)*/|[^\"'/]+|."
    tokens "${text}")
  set(code "")
  foreach(token IN LISTS tokens)
    if(NOT token MATCHES "^/[/*]")
      string(APPEND code "${token}")
    endif()
  endforeach()
  set(${out} "${code}" PARENT_SCOPE)
endfunction()

# out: true when the code of file (comments left out) matches regex.
function(vesk_code_names out file regex)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endif()
  set(${out} FALSE PARENT_SCOPE)
  # Most files name none of it, not even in a comment: read those once.
  file(STRINGS "${file}" lines REGEX "${regex}" LIMIT_COUNT 1)
  if(NOT lines)
    return()
  endif()
  vesk_code_of(code "${file}")
  if(code MATCHES "${regex}")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Fails configuring when a file of sources (paths relative to the project)
# that is not one of the part files starts a thread (its code matches start).
function(vesk_check_thread_starts start part_files)
  foreach(source ${ARGN})
    vesk_code_names(starts "${CMAKE_SOURCE_DIR}/${source}" "${start}")
    if(starts AND NOT source IN_LIST part_files)
      message(FATAL_ERROR "${source} starts a thread: add it to VESK_THREAD_PARTS with what "
        "a test of it names, so that its tests are built with ThreadSanitizer")
    endif()
  endforeach()
endfunction()

# The tests of threads among the sources of program (sources_var names the
# list; its test files are those ending in Test.cpp): with
# VESK_SANITIZE_THREAD only those and the support files are kept; otherwise
# they are listed in generated/<program>_thread_tests.cpp for
# tests/ThreadStarts.cpp, which joins the sources with it.
function(vesk_thread_tests program sources_var)
  set(picked)
  set(listed)
  foreach(source ${${sources_var}})
    set(hits FALSE)
    if(source MATCHES "Test\\.cpp$")
      vesk_code_names(hits "${source}" "${VESK_THREAD_TEST_NAMES}")
    endif()
    if(hits OR NOT source MATCHES "Test\\.cpp$")
      list(APPEND picked ${source})
    endif()
    if(hits)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
      string(APPEND listed "  \"${relative}\",\n")
    endif()
  endforeach()
  if(VESK_SANITIZE_THREAD)
    set(${sources_var} ${picked} PARENT_SCOPE)
    return()
  endif()
  set(generated ${CMAKE_BINARY_DIR}/generated/${program}_thread_tests.cpp)
  file(CONFIGURE OUTPUT ${generated} CONTENT "// The tests of threads in ${program} (cmake/ThreadTests.cmake, vesk_thread_tests).
#include <cstddef>
extern const char* const kThreadTestFiles[];
extern const std::size_t kThreadTestFileCount;
const char* const kThreadTestFiles[] = {
${listed}  nullptr};
const std::size_t kThreadTestFileCount = sizeof kThreadTestFiles / sizeof *kThreadTestFiles - 1;
" @ONLY)
  set(${sources_var} ${${sources_var}} ${CMAKE_SOURCE_DIR}/tests/ThreadStarts.cpp ${generated}
    PARENT_SCOPE)
endfunction()
