# soravex_check_glsl(<target> <files>...)
#
# Compiles GLSL sources with glslangValidator when <target> is built (the stage comes from the
# extension: .vert or .frag), so that a shader which does not compile stops the build with the
# compiler's message instead of failing at run time. Each file is checked again when it changes.
find_program(SORAVEX_GLSLANG_VALIDATOR glslangValidator)
set(SORAVEX_GLSL_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/glsl_check.cmake)

function(soravex_check_glsl target)
  if(NOT SORAVEX_GLSLANG_VALIDATOR)
    message(FATAL_ERROR "glslangValidator not found: install the Debian package glslang-tools")
  endif()
  set(stamps)
  foreach(file IN LISTS ARGN)
    get_filename_component(source ${file} ABSOLUTE)
    if(NOT source MATCHES "\\.(vert|frag)$")
      message(FATAL_ERROR "soravex_check_glsl: ${file} is neither .vert nor .frag")
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${source})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/glsl_check/${id}.ok)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DVALIDATOR=${SORAVEX_GLSLANG_VALIDATOR} -DSOURCE=${source} -DSTAMP=${stamp}
              -P ${SORAVEX_GLSL_CHECK_SCRIPT}
      DEPENDS ${source} ${SORAVEX_GLSL_CHECK_SCRIPT}
      COMMENT "Checking GLSL ${rel}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${target}_glsl DEPENDS ${stamps})
  add_dependencies(${target} ${target}_glsl)
endfunction()
