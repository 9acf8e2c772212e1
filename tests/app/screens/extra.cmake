# Play scripts of the stage and screens, run through the command-line tool as a player would run them.
set(WP_SCREENS_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)
foreach(script complete-next fail-restart)
  add_test(NAME cli.screens.${script}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DSCRIPT=${WP_SCREENS_SCRIPTS}/${script}.play
                   -DEXPECTED=0 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data/screens-${script}
                   -DRESOURCES=${WP_RESOURCES_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/cli/run_cli.cmake)
endforeach()
