# One script, every front end, one result: the start-up switches and their misplacement give the same exit
# code and message under the headless tool and on the desktop game's real renderer (offscreen). Where this
# machine has no OpenGL context the desktop half skips.
if(TARGET wardrobe-pairs-cli AND TARGET wardrobe-pairs)
  function(wp_front_ends_test script)
    get_filename_component(name ${script} NAME_WE)
    wp_play_expectation(${script} code saying)
    add_test(NAME play.front-ends.${name}
             COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli>
                     -DDESKTOP=$<TARGET_FILE:wardrobe-pairs> -DSCRIPT=${script} -DEXPECTED=${code}
                     "-DSAYING=${saying}" -DDATA=${CMAKE_CURRENT_BINARY_DIR}/front-ends/${name}
                     -DRESOURCES=${WP_RESOURCES_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/run_front_ends.cmake)
    set_tests_properties(play.front-ends.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "no OpenGL context here")
  endfunction()
  wp_front_ends_test(${CMAKE_CURRENT_SOURCE_DIR}/app/services/scripts/analytics-unavailable.play)
  wp_front_ends_test(${CMAKE_CURRENT_SOURCE_DIR}/app/services/scripts/analytics-unavailable-late.play)
  # The day set at the top reaches the first scene: the wall clock of a scripted run moves on both.
  wp_front_ends_test(${CMAKE_CURRENT_SOURCE_DIR}/app/shop/scripts/bonus-shop-floor.play)
endif()
