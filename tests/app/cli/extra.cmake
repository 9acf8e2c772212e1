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

# Many attempts in one process with the resident set flat after the first hundred. Under the sanitizers the
# allocator keeps freed memory aside on purpose, so there only the attempts and the sanitizers' own checks count.
if(CMAKE_CXX_FLAGS MATCHES "sanitize")
  set(WP_SOAK_TOLERANCE 10000000)
else()
  set(WP_SOAK_TOLERANCE 2048)
endif()
add_test(NAME cli.soak COMMAND wardrobe-pairs-cli soak --attempts 2000 --tolerance-kb ${WP_SOAK_TOLERANCE}
                               --resources ${WP_RESOURCES_DIR})

# A soak that cannot start (no tuning record) still takes its temporary folder away with it.
add_test(NAME cli.soak-no-tuning-record
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli>
                 -DTMP=${CMAKE_CURRENT_BINARY_DIR}/soak-tmp -P ${CMAKE_CURRENT_LIST_DIR}/run_soak_missing.cmake)
