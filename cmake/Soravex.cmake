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
  if(SORAVEX_HEADER_CHECK)
    soravex_check_headers(${target} ${sources})
  endif()
  if(SORAVEX_TESTS AND tests)
    soravex_add_tests(${target}_tests SOURCES ${tests} LIBS ${target} ${A_TEST_LIBS})
  endif()
endfunction()

# soravex_add_tests(<executable> SOURCES <files>... LIBS <libs>...)
function(soravex_add_tests exe)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${exe} ${A_SOURCES})
  target_link_libraries(${exe} PRIVATE ${A_LIBS} soravex_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# Compiles every header of a library on its own, so a missing include shows at once.
function(soravex_check_headers target)
  set(units)
  foreach(file IN LISTS ARGN)
    if(file MATCHES "\\.h$")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
      string(MAKE_C_IDENTIFIER ${rel} id)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${file}\"\n")
      list(APPEND units ${unit})
    endif()
  endforeach()
  if(units)
    add_library(${target}_header_check OBJECT ${units})
    target_link_libraries(${target}_header_check PRIVATE ${target})
  endif()
endfunction()
