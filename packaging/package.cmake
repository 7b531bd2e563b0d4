# The Debian package, built by CPack's DEB generator (make package): tavrelo_<version>_<arch>.deb,
# <arch> being this machine's Debian architecture (dpkg --print-architecture: amd64 on x86-64), with
# the program, its desktop files, the manual page and the documents Debian asks for.
#
# The maker's name and homepage are the caption's build settings. Debian's Maintainer field also
# needs a mail address, which the caption has no use for: TAVRELO_MAINTAINER_EMAIL gives it. A
# build that gives no address gets one in the reserved .invalid domain, which plainly reaches
# nobody, rather than a made-up real one.
set(TAVRELO_MAINTAINER_EMAIL "" CACHE STRING "The mail address in the package's Maintainer field")

string(STRIP "${TAVRELO_AUTHOR_NAME}" tavrelo_maker)
if(tavrelo_maker STREQUAL "")
  set(tavrelo_maker "Tavrelo")
endif()
set(tavrelo_copyright_holder "${tavrelo_maker}")
if(tavrelo_maker STREQUAL "Tavrelo")
  set(tavrelo_copyright_holder "the Tavrelo authors")
endif()
string(STRIP "${TAVRELO_MAINTAINER_EMAIL}" tavrelo_mail)
if(tavrelo_mail STREQUAL "")
  set(tavrelo_mail "nobody@tavrelo.invalid")
endif()
# The Maintainer field and the changelog's signature are mail addresses: a name with a character
# that addresses reserve (a quote, a backslash, a semicolon, a full stop ...) goes in double quotes,
# with quotes and backslashes inside escaped, as mail programs and lintian read it.
set(tavrelo_maker_in_address "${tavrelo_maker}")
if(tavrelo_maker MATCHES "[][()<>:;@,.\"\\\\]")
  string(REPLACE "\\" "\\\\" tavrelo_maker_in_address "${tavrelo_maker_in_address}")
  string(REPLACE "\"" "\\\"" tavrelo_maker_in_address "${tavrelo_maker_in_address}")
  set(tavrelo_maker_in_address "\"${tavrelo_maker_in_address}\"")
endif()
set(TAVRELO_MAINTAINER "${tavrelo_maker_in_address} <${tavrelo_mail}>")
tavrelo_homepage(tavrelo_homepage_url)

# The changelog and copyright, the changelog compressed the way Debian wants it. The manual page is
# installed with the program (ui/install.cmake).
set(tavrelo_doc_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${tavrelo_doc_out}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${tavrelo_doc_out}/copyright @ONLY)
tavrelo_compress(tavrelo_package_docs ${tavrelo_doc_out}/changelog)
# Debian's own files: the copyright and changelog in Debian's formats and lintian's notes. They
# belong to the package only, so they are a component of their own that a plain `cmake --install`
# leaves out; the package takes it beside everything else (CPACK_INSTALL_CMAKE_PROJECTS below).
set(tavrelo_docdir ${CMAKE_INSTALL_DATADIR}/doc/tavrelo)
install(FILES ${tavrelo_doc_out}/copyright ${tavrelo_doc_out}/changelog.gz DESTINATION ${tavrelo_docdir}
  COMPONENT debian EXCLUDE_FROM_ALL)
file(READ ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides tavrelo_lintian_overrides)
file(CONFIGURE OUTPUT ${tavrelo_doc_out}/lintian-overrides CONTENT "${tavrelo_lintian_overrides}")
install(FILES ${tavrelo_doc_out}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME tavrelo COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
# The settings reach CPack as they are, whatever characters the maker's name holds.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME tavrelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAVRELO_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "${tavrelo_maker}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# One package of what every install holds (ALL: each component not left out of it) and of Debian's
# own files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tavrelo;ALL;/;${CMAKE_BINARY_DIR};tavrelo;debian;/")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "miter angles and length difference for polygon frames")
# CPack indents the lines and marks the empty one as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tavrelo tells a woodworker how to cut the corners of a regular polygon frame
built from boards of equal width. Type the number of corners, the corner angle
or the miter angle, and the board width; Tavrelo shows the other two angles,
the length difference that a one-sided miter cut adds to a board, and a sketch
of the joint.

The window is in German and reads the decimal separator from the locale.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window font's narrow face, which keeps the captions beside their fields, and the toolkit's
# German translation, which puts a field's context menu into the window's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, qt6-translations-l10n")
# Without it the window still opens under Wayland, through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
if(NOT tavrelo_homepage_url STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${tavrelo_homepage_url}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
