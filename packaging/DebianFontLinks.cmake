# Run by CPack between the staging install and the packing: in the Debian package the game's fonts are
# links to the system's DejaVu fonts (a dependency of the package) instead of second copies of them.
file(GLOB_RECURSE fonts "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/wardrobe-pairs/fonts/*.ttf")
if(NOT fonts)
  message(FATAL_ERROR "DebianFontLinks: no fonts found under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(font ${fonts})
  get_filename_component(name "${font}" NAME)
  file(REMOVE "${font}")
  # Relative, as Debian links within /usr: share/wardrobe-pairs/fonts -> share/fonts.
  file(CREATE_LINK "../../fonts/truetype/dejavu/${name}" "${font}" SYMBOLIC)
endforeach()
