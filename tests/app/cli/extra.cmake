# Many attempts in one process with the resident set flat after the first hundred. Under the sanitizers the
# allocator keeps freed memory aside on purpose, so there only the attempts and the sanitizers' own checks count.
if(CMAKE_CXX_FLAGS MATCHES "sanitize")
  set(WP_SOAK_TOLERANCE 10000000)
else()
  set(WP_SOAK_TOLERANCE 2048)
endif()
add_test(NAME cli.soak COMMAND wardrobe-pairs-cli soak --attempts 2000 --tolerance-kb ${WP_SOAK_TOLERANCE}
                               --resources ${WP_RESOURCES_DIR})
# The longest of the parallel tests: started first, so that it does not run on alone at the end of the run.
set_tests_properties(cli.soak PROPERTIES COST 100)

# A soak that cannot start (no tuning record) still takes its temporary folder away with it.
add_test(NAME cli.soak-no-tuning-record
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli>
                 -DTMP=${CMAKE_CURRENT_BINARY_DIR}/soak-tmp -P ${CMAKE_CURRENT_LIST_DIR}/run_soak_missing.cmake)

add_test(NAME cli.start-up-problems
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DRESOURCES=${WP_RESOURCES_DIR}
                 -DTMP=${CMAKE_CURRENT_BINARY_DIR}/start-up-tmp -P ${CMAKE_CURRENT_LIST_DIR}/run_start_up.cmake)

add_test(NAME cli.bad-arguments
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DRESOURCES=${WP_RESOURCES_DIR}
                 -DTMP=${CMAKE_CURRENT_BINARY_DIR}/bad-arguments-tmp -P ${CMAKE_CURRENT_LIST_DIR}/run_bad_arguments.cmake)
