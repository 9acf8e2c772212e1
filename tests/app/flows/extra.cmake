# Whole flows across screens, services and scene loads, run through the command-line tool.
set(WP_FLOW_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)
foreach(script fail-heart-continue hint hint-no-video skip complete-interstitial)
  add_test(NAME cli.flows.${script}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DSCRIPT=${WP_FLOW_SCRIPTS}/${script}.play
                   -DEXPECTED=0 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data/flows-${script}
                   -DRESOURCES=${WP_RESOURCES_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/cli/run_cli.cmake)
endforeach()
add_test(NAME cli.flows.floor-first-start
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DSCRIPT=${WP_FLOW_SCRIPTS}/floor-first-start.play
                 -DEXPECTED=0 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data/flows-floor-first-start
                 "-DSAVE={\"equipBackgroundId\": 3, \"hasBackgrounds\": [true, false, false, true]}"
                 -DRESOURCES=${WP_RESOURCES_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/run_with_save.cmake)
