# The Windows installer, build-windows/tavrelo-<version>-setup.exe, made by makensis from
# packaging/windows/tavrelo.nsi (target windows_installer, part of every build). It installs the
# window's tavrelo.exe; until that target exists, the installer test's stand-in program
# (tests/windows/) goes in under its name.
find_program(TAVRELO_MAKENSIS makensis REQUIRED)
if(TARGET tavrelo)
  set(installed_program tavrelo)
else()
  add_executable(tavrelo_stand_in ${PROJECT_SOURCE_DIR}/tests/windows/stand_in.cpp)
  target_link_libraries(tavrelo_stand_in PRIVATE tavrelo_warnings)
  tavrelo_add_windows_resources(tavrelo_stand_in)
  set(installed_program tavrelo_stand_in)
endif()
get_property(tavrelo_installer_icon GLOBAL PROPERTY TAVRELO_WINDOWS_ICO)
set(TAVRELO_INSTALLER ${CMAKE_BINARY_DIR}/tavrelo-${PROJECT_VERSION}-setup.exe)
set(nsi ${PROJECT_SOURCE_DIR}/packaging/windows/tavrelo.nsi)
# The defines go through a file of their own: a maker's name may hold quotes and semicolons, which
# a command line would break. NSIS escapes a quote inside a string as $\".
string(REPLACE "\"" "$\\\"" nsis_publisher "${TAVRELO_AUTHOR_NAME}")
string(REPLACE "\"" "$\\\"" nsis_web_address "${TAVRELO_WEB_ADDRESS}")
string(REPLACE "$" "$$" nsis_publisher "${nsis_publisher}")
string(REPLACE "$$\\\"" "$\\\"" nsis_publisher "${nsis_publisher}")
string(REPLACE "$" "$$" nsis_web_address "${nsis_web_address}")
string(REPLACE "$$\\\"" "$\\\"" nsis_web_address "${nsis_web_address}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/installer/settings.nsh CONTENT
"!define VERSION \"${PROJECT_VERSION}\"
!define PUBLISHER \"${nsis_publisher}\"
!define WEB_ADDRESS \"${nsis_web_address}\"
!define PROGRAM \"$<TARGET_FILE:${installed_program}>\"
!define ICON \"${tavrelo_installer_icon}\"
!define OUTFILE \"${TAVRELO_INSTALLER}\"
")
add_custom_command(OUTPUT ${TAVRELO_INSTALLER}
  COMMAND ${TAVRELO_MAKENSIS} -V2 -INPUTCHARSET UTF8 "-X!include ${CMAKE_BINARY_DIR}/installer/settings.nsh" ${nsi}
  DEPENDS ${nsi} ${installed_program} ${tavrelo_installer_icon} ${CMAKE_BINARY_DIR}/installer/settings.nsh
  COMMENT "Making the installer tavrelo-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${TAVRELO_INSTALLER})
