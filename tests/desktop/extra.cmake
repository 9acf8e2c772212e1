# The screenshot tests draw real frames with the desktop back end, offscreen; without the back end they skip.
if(TARGET test_desktop)
  if(TARGET wp_desktop)
    target_link_libraries(test_desktop PRIVATE wp_desktop)
    # Tests push window events of their own.
    pkg_check_modules(WP_TEST_SDL IMPORTED_TARGET sdl2)
    target_link_libraries(test_desktop PRIVATE PkgConfig::WP_TEST_SDL)
    # The browser's text rasteriser needs only its font library, a header here: tested beside the desktop's.
    set(WP_STB_TEXT ${PROJECT_SOURCE_DIR}/platform/web/StbTextRasterizer.cpp)
    target_sources(test_desktop PRIVATE ${WP_STB_TEXT})
    set_source_files_properties(${WP_STB_TEXT} TARGET_DIRECTORY test_desktop PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  else()
    target_compile_definitions(test_desktop PRIVATE WP_NO_DESKTOP=1)
  endif()
endif()
# An offscreen recording of level 1 through SDL's disk audio driver holds sound at the tap and at the
# completion (real time: about 15 seconds).
if(TARGET wardrobe-pairs)
  add_executable(check_recording ${CMAKE_CURRENT_LIST_DIR}/sound/CheckRecording.cc)
  target_link_libraries(check_recording PRIVATE nlohmann_json::nlohmann_json)
  add_test(NAME desktop.sound-recording
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wardrobe-pairs> -DCHECKER=$<TARGET_FILE:check_recording>
                   -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/sound/level-1.play -DRESOURCES=${WP_RESOURCES_DIR}
                   -DDATA=${CMAKE_CURRENT_BINARY_DIR}/sound-recording
                   -P ${CMAKE_CURRENT_LIST_DIR}/sound/run_recording.cmake)
  # It plays in real time and the disk driver writes what the mixer had by then: alone, so that a loaded
  # machine running the other tests beside it cannot starve it into a late or broken recording.
  set_tests_properties(desktop.sound-recording PROPERTIES RUN_SERIAL TRUE)
endif()
# A start-up that fails while the window's GL side is still being made on its worker.
if(TARGET wardrobe-pairs)
  add_test(NAME desktop.start-up-problems
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wardrobe-pairs> -DTMP=${CMAKE_CURRENT_BINARY_DIR}/start-up-problems
                   -P ${CMAKE_CURRENT_LIST_DIR}/run_start_up_problems.cmake)
endif()
