# Puts Tavrelo where a Linux desktop looks for programs: the executable in bin, its menu entry in
# share/applications, its software-centre entry in share/metainfo and its icon at every size in the
# hicolor theme, so that menus, launchers and software centres show it under Utility/Calculator
# with the miter-joint icon.
install(TARGETS tavrelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/de.tavrelo.Tavrelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The software centre's entry names the maker and the homepage only when the build gives them.
tavrelo_homepage(tavrelo_homepage_url)
set(TAVRELO_METAINFO_MAKER "")
string(STRIP "${TAVRELO_AUTHOR_NAME}" tavrelo_author)
if(NOT tavrelo_author STREQUAL "")
  tavrelo_xml_escape(tavrelo_author "${tavrelo_author}")
  string(APPEND TAVRELO_METAINFO_MAKER "  <developer_name>${tavrelo_author}</developer_name>\n")
endif()
if(NOT tavrelo_homepage_url STREQUAL "")
  tavrelo_xml_escape(tavrelo_homepage_url "${tavrelo_homepage_url}")
  string(APPEND TAVRELO_METAINFO_MAKER "  <url type=\"homepage\">${tavrelo_homepage_url}</url>\n")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/de.tavrelo.Tavrelo.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/de.tavrelo.Tavrelo.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/de.tavrelo.Tavrelo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme: the scalable drawing, the sizes drawn from it (see CMakeLists.txt), and at 32 x 32
# the program's own pixel picture. That one is drawn as XPM, which the program carries inside
# itself; icon themes want PNG, so it is converted at build time. ImageMagick is already on the
# machine for the end-to-end test's screenshots; -strip keeps dates out of the file, so every build
# writes the same bytes.
set(tavrelo_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${tavrelo_icon_svg} DESTINATION ${tavrelo_icon_theme}/scalable/apps)
foreach(size ${TAVRELO_ICON_SIZES})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png
    DESTINATION ${tavrelo_icon_theme}/${size}x${size}/apps RENAME tavrelo.png)
endforeach()
set(tavrelo_icon_xpm ${CMAKE_CURRENT_LIST_DIR}/tavrelo.xpm)
find_program(TAVRELO_IMAGEMAGICK NAMES convert-im6.q16 magick convert)
if(TAVRELO_IMAGEMAGICK)
  set(tavrelo_icon_png ${CMAKE_CURRENT_BINARY_DIR}/tavrelo.png)
  add_custom_command(OUTPUT ${tavrelo_icon_png}
    COMMAND ${TAVRELO_IMAGEMAGICK} ${tavrelo_icon_xpm} -strip png:${tavrelo_icon_png}
    DEPENDS ${tavrelo_icon_xpm}
    COMMENT "Converting the program icon to PNG"
    VERBATIM)
  add_custom_target(tavrelo_icon_png ALL DEPENDS ${tavrelo_icon_png})
  install(FILES ${tavrelo_icon_png} DESTINATION ${tavrelo_icon_theme}/32x32/apps)
else()
  # The icon theme still reads XPM, just not every launcher does.
  message(WARNING "ImageMagick not found: the 32 x 32 icon is installed as XPM, not PNG")
  install(FILES ${tavrelo_icon_xpm} DESTINATION ${tavrelo_icon_theme}/32x32/apps)
endif()
