# The caption's two build settings reach the code through a generated header, as C++ string
# literals: any name or address a maker may have (quotes, backslashes, semicolons, umlauts) comes
# through exactly as given, where a compiler definition on the command line would break.

# TEXT as the inside of a C++ string literal: backslash and double quote escaped, control
# characters as octal escapes (three digits, so a digit after one is never taken into it). Other
# bytes, UTF-8 among them, pass unchanged; the compiler's character set is UTF-8.
function(tavrelo_cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} character)
    math(EXPR high "${code} / 8" OUTPUT_FORMAT DECIMAL)
    math(EXPR low "${code} % 8" OUTPUT_FORMAT DECIMAL)
    string(REPLACE "${character}" "\\0${high}${low}" text "${text}")
  endforeach()
  string(ASCII 127 delete)
  string(REPLACE "${delete}" "\\177" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes DIR/caption_settings.h with the name and address given, for the caption unit to include.
function(tavrelo_caption_settings dir author address)
  tavrelo_cxx_string(TAVRELO_AUTHOR_NAME_LITERAL "${author}")
  tavrelo_cxx_string(TAVRELO_WEB_ADDRESS_LITERAL "${address}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/caption_settings.h.in ${dir}/caption_settings.h @ONLY)
endfunction()
