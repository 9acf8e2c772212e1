# Runs the tool on a script in a fresh data folder and checks its exit code.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${CLI} play ${SCRIPT} --data-dir ${DATA} --resources ${RESOURCES}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}\n${out}\n${err}")
endif()
message(STATUS "exit code ${code} as expected\n${err}")
