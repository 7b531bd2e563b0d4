# What the package, its metadata and the manual page say about this release and its makers.
# The maker's name and web address are the same build settings that the window's caption shows
# (TAVRELO_AUTHOR_NAME, TAVRELO_WEB_ADDRESS); left empty, nothing stands in for them.
set(TAVRELO_RELEASE_DATE "2026-12-15")
# No licence has been chosen for the program yet; until one is, nobody is granted any rights.
set(TAVRELO_LICENSE "LicenseRef-proprietary")

# The homepage for the web address setting: a bare host name gets https://; empty stays empty.
function(tavrelo_homepage out)
  string(STRIP "${TAVRELO_WEB_ADDRESS}" address)
  if(address STREQUAL "" OR address MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://")
    set(${out} "${address}" PARENT_SCOPE)
  else()
    set(${out} "https://${address}" PARENT_SCOPE)
  endif()
endfunction()

# TEXT with the five characters XML reserves written as entities.
function(tavrelo_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REPLACE "'" "&apos;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The same date as the changelog wants it.
set(TAVRELO_RELEASE_DATE_RFC2822 "Tue, 15 Dec 2026 12:00:00 +0000")
