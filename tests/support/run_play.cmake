# Plays SCRIPT with the tool in a fresh data folder DATA (holding SCRIPT's NAME.save.json as the save file when
# there is one); fails unless the exit code is EXPECTED and, when SAYING is given, the tool said it. Then
# runs NAME.checks.cmake when there is one.
file(REMOVE_RECURSE ${DATA})
get_filename_component(folder ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
if(EXISTS ${folder}/${name}.save.json)
  file(MAKE_DIRECTORY ${DATA})
  configure_file(${folder}/${name}.save.json ${DATA}/savedata.json COPYONLY)
endif()
execute_process(COMMAND ${CLI} play ${SCRIPT} --data-dir ${DATA} --resources ${RESOURCES}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}\n${out}\n${err}")
endif()
if(NOT SAYING STREQUAL "" AND NOT "${out}${err}" MATCHES "${SAYING}")
  message(FATAL_ERROR "the tool did not say '${SAYING}'\n${out}\n${err}")
endif()
message(STATUS "exit code ${code} as expected\n${err}")
if(EXISTS ${folder}/${name}.checks.cmake)
  include(${folder}/${name}.checks.cmake)
endif()
