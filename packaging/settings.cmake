# What the package, its metadata and the manual page say about this release and its makers.
# The maker's name and web address are the same build settings that the window's caption shows
# (TAVRELO_AUTHOR_NAME, TAVRELO_WEB_ADDRESS); left empty, nothing stands in for them.
# The release date, the one place it is written: the manual page, the software-centre entry and the
# package's changelog take it from here.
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

# tavrelo_compress(TARGET FILE...): FILE.gz beside each FILE, made by TARGET in every build, as
# Debian wants its documents compressed: gzip -9n leaves name and date out of the file, so every
# build gives the same bytes.
function(tavrelo_compress target)
  find_program(TAVRELO_GZIP gzip REQUIRED)
  set(compressed)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${file}.gz
      COMMAND ${TAVRELO_GZIP} -9nc ${file} > ${file}.gz
      DEPENDS ${file}
      COMMENT "Compressing ${name}")
    list(APPEND compressed ${file}.gz)
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${compressed})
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

# The release date as Debian's changelog wants it (RFC 2822, noon UTC), from date(1): its -R form
# names weekday and month in English whatever the locale.
function(tavrelo_rfc2822_date out date)
  if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "the release date \"${date}\" is not written YYYY-MM-DD")
  endif()
  execute_process(COMMAND date -u -R -d "${date} 12:00:00" OUTPUT_VARIABLE rfc2822
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the release date \"${date}\" is no day of the calendar: ${error}")
  endif()
  set(${out} "${rfc2822}" PARENT_SCOPE)
endfunction()
tavrelo_rfc2822_date(TAVRELO_RELEASE_DATE_RFC2822 "${TAVRELO_RELEASE_DATE}")
