# Puts Tavrelo where a Linux desktop looks for programs: the executable in bin, its menu entry in
# share/applications, its software-centre entry in share/metainfo, its icon at every size in the
# hicolor theme, so that menus, launchers and software centres show it under Utility/Calculator
# with the miter-joint icon, and its manual page in man1.
install(TARGETS tavrelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/de.tavrelo.Tavrelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The software centre's entry names the maker and the homepage only when the build gives them.
# The maker goes in both forms: <developer> for AppStream 1.0 (Debian 13), <developer_name> for the
# AppStream 0.16 readers of Debian 12, which know no other; each validator notes the form it does
# not know or no longer wants, and nothing worse. Without a web address the entry has no homepage,
# which AppStream 1.0 warns about: true, and better than an address that leads nowhere.
tavrelo_homepage(tavrelo_homepage_url)
set(TAVRELO_METAINFO_MAKER "")
string(STRIP "${TAVRELO_AUTHOR_NAME}" tavrelo_author)
if(NOT tavrelo_author STREQUAL "")
  tavrelo_xml_escape(tavrelo_author "${tavrelo_author}")
  string(APPEND TAVRELO_METAINFO_MAKER
    "  <developer id=\"de.tavrelo\">\n    <name>${tavrelo_author}</name>\n  </developer>\n"
    "  <developer_name>${tavrelo_author}</developer_name>\n")
endif()
if(NOT tavrelo_homepage_url STREQUAL "")
  tavrelo_xml_escape(tavrelo_homepage_url "${tavrelo_homepage_url}")
  string(APPEND TAVRELO_METAINFO_MAKER "  <url type=\"homepage\">${tavrelo_homepage_url}</url>\n")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/de.tavrelo.Tavrelo.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/de.tavrelo.Tavrelo.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/de.tavrelo.Tavrelo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme: the scalable drawing and every size drawn from it (see CMakeLists.txt).
set(tavrelo_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${tavrelo_icon_svg} DESTINATION ${tavrelo_icon_theme}/scalable/apps)
foreach(size ${TAVRELO_ICON_SIZES})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png
    DESTINATION ${tavrelo_icon_theme}/${size}x${size}/apps RENAME tavrelo.png)
endforeach()

# The manual page, compressed as Debian's are.
configure_file(${PROJECT_SOURCE_DIR}/docs/tavrelo.1 ${CMAKE_CURRENT_BINARY_DIR}/tavrelo.1 @ONLY)
tavrelo_compress(tavrelo_manual_page ${CMAKE_CURRENT_BINARY_DIR}/tavrelo.1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tavrelo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
