# soravex_add_library(<target> DIRS <folder>... [PUBLIC <libs>...] [PRIVATE <libs>...]
#                     [TEST_LIBS <libs>...])
#
# One deliverable: a shared library built from every .cpp in the listed folders (relative to
# the source root), and one GoogleTest executable <target>_tests built from every .cpp in
# their tests/ sub-folders, registered with CTest. New files are picked up on the next build.
function(soravex_add_library target)
  cmake_parse_arguments(A "" "" "DIRS;PUBLIC;PRIVATE;TEST_LIBS" ${ARGN})
  set(sources)
  set(tests)
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/tests/*.cpp)
    list(APPEND tests ${found})
  endforeach()
  if(NOT sources)
    # An empty interface target, so that libraries linking this one still configure and link.
    message(STATUS "${target}: no sources yet")
    add_library(${target} INTERFACE)
    return()
  endif()
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${target} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  soravex_lib_pch_owner()
  target_precompile_headers(${target} REUSE_FROM soravex_lib_pch)
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${SORAVEX_PCH_LAUNCHER}")
  if(SORAVEX_HEADER_CHECK)
    soravex_check_headers(${target} ${sources})
  endif()
  if(SORAVEX_TESTS AND tests)
    soravex_add_tests(${target}_tests SOURCES ${tests} LIBS ${target} ${A_TEST_LIBS})
  endif()
endfunction()

# The standard and platform headers that most of the libraries' sources include, compiled once
# into a precompiled header that every library shares (the header checks do without it). As for
# the tests' header below, angle brackets keep its text the same in every checkout.
set(SORAVEX_LIB_PCH_HEADERS
  <algorithm> <cmath> <cstring> <functional> <map> <memory> <mutex> <string> <thread> <vector>
  <afx/Types.h> <afx/String.h> <afx/Object.h> <afx/Collections.h> <afx/Geometry.h>
  <afx/Exception.h> <afx/File.h> <afx/Archive.h> <afx/MessageBox.h>)

# The target that owns the libraries' precompiled header: a shared library like them, so that it
# is compiled with their flags (position-independent code, sanitizers) and they can reuse it.
function(soravex_lib_pch_owner)
  if(TARGET soravex_lib_pch)
    return()
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lib_pch/empty.cpp CONTENT "// Only the precompiled header.\n")
  add_library(soravex_lib_pch SHARED ${PROJECT_BINARY_DIR}/lib_pch/empty.cpp)
  # Without the <target>_EXPORTS macro of a shared library, which the libraries using the header
  # would not have.
  set_target_properties(soravex_lib_pch PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib_pch
                        DEFINE_SYMBOL "")
  target_include_directories(soravex_lib_pch PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  target_precompile_headers(soravex_lib_pch PRIVATE ${SORAVEX_LIB_PCH_HEADERS})
  set_target_properties(soravex_lib_pch PROPERTIES CXX_COMPILER_LAUNCHER "${SORAVEX_PCH_LAUNCHER}")
endfunction()

# The headers nearly every test includes, compiled once into a precompiled header that the test
# executables share: GoogleTest, the standard headers it and the tests use most, and the Qt-free
# platform headers (strings, collections, archives, files, the dialog layer and the test helpers).
# Angle brackets keep the generated header free of this checkout's paths.
set(SORAVEX_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <cmath> <cstring> <deque> <functional> <limits> <memory> <string> <vector>
  <afx/Types.h> <afx/String.h> <afx/Object.h> <afx/Collections.h> <afx/Geometry.h>
  <afx/Exception.h> <afx/File.h> <afx/Archive.h> <afx/MessageBox.h>
  <testsupport/TestSupport.h>)

# ccache caches a compile that uses a precompiled header only with this sloppiness (the header's
# macros and time macros are not checked one by one); it is given to the targets that use the
# header, so that every build through ccache (the scripts, CI, a developer's own cmake call)
# caches them alike.
# ccache hashes the compiled header itself: a checksum file in its place (pch_external_checksum)
# is written only after the header's owner is built, so ccache would take a header made from
# older sources for the current one.
set(SORAVEX_PCH_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} -k sloppiness
    OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE " " "" sloppiness "${sloppiness}")
  if(sloppiness)
    string(APPEND sloppiness ",")
  endif()
  string(APPEND sloppiness "pch_defines,time_macros")
  set(SORAVEX_PCH_LAUNCHER env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The target that owns the shared precompiled header: an executable like the tests, so that it is
# compiled with their flags (position-independent executable code, sanitizers) and they can reuse it.
function(soravex_test_pch_owner)
  if(TARGET soravex_test_pch)
    return()
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_pch/main.cpp CONTENT "int main() { return 0; }\n")
  add_executable(soravex_test_pch ${PROJECT_BINARY_DIR}/test_pch/main.cpp)
  set_target_properties(soravex_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test_pch)
  target_include_directories(soravex_test_pch PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(soravex_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(soravex_test_pch PRIVATE ${SORAVEX_TEST_PCH_HEADERS})
  set_target_properties(soravex_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${SORAVEX_PCH_LAUNCHER}")
endfunction()

# soravex_add_tests(<executable> SOURCES <files>... LIBS <libs>...)
function(soravex_add_tests exe)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${exe} ${A_SOURCES})
  target_link_libraries(${exe} PRIVATE ${A_LIBS} soravex_testsupport GTest::gtest GTest::gmock)
  if(A_LIBS MATCHES "Qt6::")
    # Qt asks for -fPIC in the code that links it, which the shared header was not built with:
    # such an executable compiles its own copy.
    target_precompile_headers(${exe} PRIVATE ${SORAVEX_TEST_PCH_HEADERS})
  else()
    soravex_test_pch_owner()
    target_precompile_headers(${exe} REUSE_FROM soravex_test_pch)
  endif()
  set_target_properties(${exe} PROPERTIES CXX_COMPILER_LAUNCHER "${SORAVEX_PCH_LAUNCHER}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# Compiles every header of a library on its own, so a missing include shows at once. Each header
# is one unit that includes only that header (no precompiled header, which would hide a missing
# include); the compiler only checks it (-fsyntax-only), as no code of a header-only unit is used.
function(soravex_check_headers target)
  set(units)
  foreach(file IN LISTS ARGN)
    if(file MATCHES "\\.h$")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
      string(MAKE_C_IDENTIFIER ${rel} id)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
      # By its path under the source root (on the include path), so that the unit's text, and
      # with it ccache's result, is the same in every checkout.
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n")
      list(APPEND units ${unit})
    endif()
  endforeach()
  if(units)
    add_library(${target}_header_check OBJECT ${units})
    target_link_libraries(${target}_header_check PRIVATE ${target})
    set(launcher bash ${PROJECT_SOURCE_DIR}/cmake/syntax_only.sh ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(${target}_header_check PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()

# soravex_serial_tests(<test names>...): the named tests (tests of this folder's executables) run
# alone, with no other test beside them. For the few tests that keep pace with the real clock on
# purpose (a recorder that must keep up with its hardware): the parallel run's load would make
# them measure the machine instead of the code. Called after the folder's tests are added, so
# that its file is read after the tests are discovered.
function(soravex_serial_tests)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/serial_tests.cmake)
  set(content "")
  foreach(name IN LISTS ARGN)
    string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES RUN_SERIAL TRUE)\n")
  endforeach()
  file(WRITE ${file} "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
