# The screenshot tests draw real frames with the desktop back end, offscreen; without the back end they skip.
if(TARGET test_desktop)
  if(TARGET wp_desktop)
    target_link_libraries(test_desktop PRIVATE wp_desktop)
    # Tests push window events of their own.
    pkg_check_modules(WP_TEST_SDL IMPORTED_TARGET sdl2)
    target_link_libraries(test_desktop PRIVATE PkgConfig::WP_TEST_SDL)
  else()
    target_compile_definitions(test_desktop PRIVATE WP_NO_DESKTOP=1)
  endif()
endif()
