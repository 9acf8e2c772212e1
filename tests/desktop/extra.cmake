# The screenshot tests draw real frames with the desktop back end, offscreen; without the back end they skip.
if(TARGET test_desktop)
  if(TARGET wp_desktop)
    target_link_libraries(test_desktop PRIVATE wp_desktop)
  else()
    target_compile_definitions(test_desktop PRIVATE WP_NO_DESKTOP=1)
  endif()
endif()
