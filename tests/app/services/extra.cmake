# The service managers through the command-line tool: play scripts, then the QA commands on what they left.
set(WP_SERVICES_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)
function(wp_services_test name script)
  add_test(NAME cli.services.${name}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DSCRIPT=${WP_SERVICES_SCRIPTS}/${script}
                   -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data/services-${name} -DRESOURCES=${WP_RESOURCES_DIR}
                   -DCHECKS=${name} -P ${CMAKE_CURRENT_LIST_DIR}/run_services.cmake)
endfunction()
wp_services_test(level_video_focus services-level-video-focus.play)
wp_services_test(analytics_unavailable analytics-unavailable.play)
wp_services_test(analytics_unavailable_late analytics-unavailable-late.play)
