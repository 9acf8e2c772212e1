# Play scripts of the economy and the shop, run through the command-line tool as a player would run them.
set(WP_SHOP_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)
foreach(script bonus-shop-floor)
  add_test(NAME cli.shop.${script}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:wardrobe-pairs-cli> -DSCRIPT=${WP_SHOP_SCRIPTS}/${script}.play
                   -DEXPECTED=0 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data/shop-${script}
                   -DRESOURCES=${WP_RESOURCES_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/cli/run_cli.cmake)
endforeach()
