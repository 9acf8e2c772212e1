# Runs the tool on a script in a fresh data folder that already holds a save file with SAVE as its content.
file(REMOVE_RECURSE ${DATA})
file(WRITE ${DATA}/savedata.json "${SAVE}")
execute_process(COMMAND ${CLI} play ${SCRIPT} --data-dir ${DATA} --resources ${RESOURCES}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}\n${out}\n${err}")
endif()
