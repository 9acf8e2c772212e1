# The crash test's helper: a program that saves in a loop until it is killed.
add_executable(save_loop_helper ${CMAKE_CURRENT_LIST_DIR}/SaveLoopHelper.cc)
target_link_libraries(save_loop_helper PRIVATE wp_game)
if(TARGET test_game_progress)
  add_dependencies(test_game_progress save_loop_helper)
  target_compile_definitions(test_game_progress PRIVATE WP_SAVE_LOOP_HELPER="$<TARGET_FILE:save_loop_helper>")
endif()
