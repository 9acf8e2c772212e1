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
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
# A script that opens with `# window WxH` on one of its first lines is played laid out for that window.
play_window_flag(${SCRIPT} window_flag)
execute_process(COMMAND ${CLI} play ${SCRIPT} --data-dir ${DATA} --resources ${RESOURCES} ${window_flag}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_play_result(cli "${code}" "${out}" "${err}")
if(EXISTS ${folder}/${name}.checks.cmake)
  include(${folder}/${name}.checks.cmake)
endif()
