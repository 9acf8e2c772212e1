# The command-line tool run as a player would run it: scripts in, exit codes out.
set(WP_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)
function(wp_cli_test name expected_code script)
  add_test(NAME cli.${name}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DSCRIPT=${WP_SCRIPTS}/${script}
                   -DEXPECTED=${expected_code} -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data/${name}
                   -DRESOURCES=${WP_RESOURCES_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/run_cli.cmake)
endfunction()
wp_cli_test(level1_complete 0 level1-complete.play)
wp_cli_test(level1_fail 0 level1-fail.play)
wp_cli_test(expect_fails 1 expect-fails.play)
wp_cli_test(malformed 2 malformed.play)
