# Puts Tavrelo where a Linux desktop looks for programs: the executable in bin, its menu entry in
# share/applications and its icon in the hicolor theme, so that menus and launchers show it under
# Utility/Calculator with the miter-joint icon.
install(TARGETS tavrelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tavrelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn as XPM, which the program carries inside itself; icon themes want PNG, so it
# is converted at build time. ImageMagick is already on the machine for the end-to-end test's
# screenshots; -strip keeps dates out of the file, so every build writes the same bytes.
set(tavrelo_icon_xpm ${CMAKE_CURRENT_LIST_DIR}/tavrelo.xpm)
set(tavrelo_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
find_program(TAVRELO_IMAGEMAGICK NAMES convert-im6.q16 magick convert)
if(TAVRELO_IMAGEMAGICK)
  set(tavrelo_icon_png ${CMAKE_CURRENT_BINARY_DIR}/tavrelo.png)
  add_custom_command(OUTPUT ${tavrelo_icon_png}
    COMMAND ${TAVRELO_IMAGEMAGICK} ${tavrelo_icon_xpm} -strip png:${tavrelo_icon_png}
    DEPENDS ${tavrelo_icon_xpm}
    COMMENT "Converting the program icon to PNG"
    VERBATIM)
  add_custom_target(tavrelo_icon_png ALL DEPENDS ${tavrelo_icon_png})
  install(FILES ${tavrelo_icon_png} DESTINATION ${tavrelo_icon_dir})
else()
  # The icon theme still reads XPM, just not every launcher does.
  message(WARNING "ImageMagick not found: the icon is installed as XPM, not PNG")
  install(FILES ${tavrelo_icon_xpm} DESTINATION ${tavrelo_icon_dir})
endif()
