# Run by soravex_check_glsl: compiles SOURCE with VALIDATOR and touches STAMP when it compiles;
# otherwise prints the compiler's messages as they are and fails.
execute_process(COMMAND ${VALIDATOR} ${SOURCE} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(NOTICE "GLSL ${SOURCE} does not compile:\n${out}${err}")
  message(FATAL_ERROR "GLSL check failed")
endif()
file(TOUCH ${STAMP})
