# The window under font sets of its own, as other desktops have them: each a fontconfig
# configuration written into the build tree, with only the chosen font files, the desktop's usual
# rules from /etc/fonts/conf.d, a cache of its own and an empty home (no fonts of the user's).
set(TAVRELO_SYSTEM_FONT_DIR /usr/share/fonts CACHE PATH "Where the system's fonts are installed")
set(fonts ${TAVRELO_SYSTEM_FONT_DIR}/truetype)
# Liberation 2 lies in a folder of its own name on Debian 12 and in the plain "liberation" on 13,
# where its package took over the old one's.
find_path(TAVRELO_LIBERATION_DIR LiberationSans-Regular.ttf
  PATHS ${fonts}/liberation2 ${fonts}/liberation NO_DEFAULT_PATH)
set(liberation ${TAVRELO_LIBERATION_DIR})

# tavrelo_font_set(name DIRS dir... [ACCEPT glob...] [REJECT glob...] [RENAME file family]): with
# ACCEPT, only the files that match are offered; with REJECT, the files that match are left out;
# RENAME lists the face in that file under another family name alone, as fontconfig scans it.
function(tavrelo_font_set name)
  cmake_parse_arguments(ARG "" "" "DIRS;ACCEPT;REJECT;RENAME" ${ARGN})
  set(here ${CMAKE_CURRENT_BINARY_DIR}/font-sets/${name})
  set(conf "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n")
  foreach(dir ${ARG_DIRS})
    string(APPEND conf "  <dir>${dir}</dir>\n")
  endforeach()
  if(ARG_ACCEPT OR ARG_REJECT)
    string(APPEND conf "  <selectfont>\n")
    if(ARG_ACCEPT)
      string(APPEND conf "    <acceptfont>\n")
      foreach(glob ${ARG_ACCEPT})
        string(APPEND conf "      <glob>${glob}</glob>\n")
      endforeach()
      # Every other file of the set's folders, each named by its folder: the fontconfig of Debian 13
      # (2.15) matches a glob that starts with "*" against no file.
      string(APPEND conf "    </acceptfont>\n    <rejectfont>\n")
      foreach(dir ${ARG_DIRS})
        string(APPEND conf "      <glob>${dir}/*</glob>\n")
      endforeach()
      string(APPEND conf "    </rejectfont>\n")
    endif()
    if(ARG_REJECT)
      string(APPEND conf "    <rejectfont>\n")
      foreach(glob ${ARG_REJECT})
        string(APPEND conf "      <glob>${glob}</glob>\n")
      endforeach()
      string(APPEND conf "    </rejectfont>\n")
    endif()
    string(APPEND conf "  </selectfont>\n")
  endif()
  if(ARG_RENAME)
    list(GET ARG_RENAME 0 file)
    list(GET ARG_RENAME 1 family)
    string(APPEND conf "  <match target=\"scan\">\n    <test name=\"file\"><string>${file}</string></test>\n"
      "    <edit name=\"family\" mode=\"assign_replace\"><string>${family}</string></edit>\n  </match>\n")
  endif()
  string(APPEND conf "  <cachedir>${here}/cache</cachedir>\n")
  string(APPEND conf "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n")
  file(WRITE ${here}/fonts.conf "${conf}")
  file(MAKE_DIRECTORY ${here}/home)
endfunction()

# The desktop as set up here, with DejaVu Sans Condensed.
tavrelo_font_set(desktop DIRS ${TAVRELO_SYSTEM_FONT_DIR})
# A stock desktop with only the core DejaVu faces: no condensed one.
tavrelo_font_set(dejavu-core DIRS ${fonts}/dejavu
  ACCEPT ${fonts}/dejavu/DejaVuSans.ttf ${fonts}/dejavu/DejaVuSans-Bold.ttf
         ${fonts}/dejavu/DejaVuSansMono*.ttf ${fonts}/dejavu/DejaVuSerif.ttf ${fonts}/dejavu/DejaVuSerif-Bold.ttf)
# A desktop with several makes of sans serif, a narrow one among them, but no condensed DejaVu.
tavrelo_font_set(no-dejavu-condensed
  DIRS ${fonts}/dejavu ${liberation} ${fonts}/noto ${TAVRELO_SYSTEM_FONT_DIR}/opentype/urw-base35
  REJECT ${fonts}/dejavu/DejaVu*Condensed*)
# One family of another make only.
tavrelo_font_set(liberation-only DIRS ${liberation} ACCEPT ${liberation}/LiberationSans-*.ttf)
tavrelo_font_set(noto-only DIRS ${fonts}/noto ACCEPT ${fonts}/noto/NotoSans-*.ttf)
# A desktop with a face of the name the layout stores: the condensed DejaVu under that name, beside
# the plain DejaVu Sans.
set(stored_face_dejavu ${fonts}/dejavu/DejaVuSans.ttf ${fonts}/dejavu/DejaVuSansCondensed.ttf)
tavrelo_font_set(stored-face DIRS ${fonts}/dejavu ACCEPT ${stored_face_dejavu}
  RENAME ${fonts}/dejavu/DejaVuSansCondensed.ttf "MS Sans Serif")
# The same name on a face too wide for the layout, beside the condensed DejaVu that would fit.
tavrelo_font_set(stored-face-wide DIRS ${fonts}/dejavu ACCEPT ${stored_face_dejavu}
  RENAME ${fonts}/dejavu/DejaVuSans.ttf "MS Sans Serif")

add_executable(ui_window_font_test window_font_test.cpp)
target_link_libraries(ui_window_font_test PRIVATE tavrelo_ui_testkit Qt6::Test tavrelo_warnings)

# tavrelo_window_font_test(set FACE family [CONDENSED] [AS_MADE] [OFFERS family...] [LACKS family...]
#                          [ONLY family...]): the window under one font set, at 96 and 120 dpi.
# FACE is the face expected in the window, CONDENSED that it is narrowed, AS_MADE that the layout
# keeps its stored figures. OFFERS, LACKS and ONLY check that the set took effect.
function(tavrelo_window_font_test set)
  cmake_parse_arguments(ARG "CONDENSED;AS_MADE" "FACE" "OFFERS;LACKS;ONLY" ${ARGN})
  set(here ${CMAKE_CURRENT_BINARY_DIR}/font-sets/${set})
  string(REPLACE ";" "|" offers "${ARG_OFFERS}")
  string(REPLACE ";" "|" lacks "${ARG_LACKS}")
  string(REPLACE ";" "|" only "${ARG_ONLY}")
  if(ARG_CONDENSED)
    set(width condensed)
  else()
    set(width natural)
  endif()
  if(ARG_AS_MADE)
    set(as_made 1)
  else()
    set(as_made 0)
  endif()
  foreach(dpi 96 120)
    set(name ui_window_font_test.${set}.dpi${dpi})
    add_test(NAME ${name} COMMAND ui_window_font_test)
    set_tests_properties(${name} PROPERTIES LABELS fonts ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=${dpi};FONTCONFIG_FILE=${here}/fonts.conf;HOME=${here}/home;XDG_DATA_HOME=${here}/home;XDG_CONFIG_HOME=${here}/home;XDG_CACHE_HOME=${here}/home;TAVRELO_FONT_SET=${set};TAVRELO_FONTS_OFFERED=${offers};TAVRELO_FONTS_LACKING=${lacks};TAVRELO_FONTS_ONLY=${only};TAVRELO_WINDOW_FACE=${ARG_FACE};TAVRELO_WINDOW_FACE_WIDTH=${width};TAVRELO_LAYOUT_AS_MADE=${as_made};TAVRELO_SCREENSHOT=${CMAKE_BINARY_DIR}/artifacts/window-font-${set}-dpi${dpi}.png")
  endforeach()
endfunction()

tavrelo_window_font_test(desktop FACE "DejaVu Sans Condensed" AS_MADE OFFERS "DejaVu Sans Condensed")
tavrelo_window_font_test(dejavu-core FACE "DejaVu Sans" CONDENSED
  ONLY "DejaVu Sans" "DejaVu Sans Mono" "DejaVu Serif")
tavrelo_window_font_test(no-dejavu-condensed FACE "Nimbus Sans Narrow"
  OFFERS "DejaVu Sans" "Nimbus Sans Narrow" "Liberation Sans" "Noto Sans" LACKS "DejaVu Sans Condensed")
tavrelo_window_font_test(liberation-only FACE "Liberation Sans" CONDENSED ONLY "Liberation Sans")
tavrelo_window_font_test(noto-only FACE "Noto Sans" CONDENSED ONLY "Noto Sans")
tavrelo_window_font_test(stored-face FACE "MS Sans Serif" AS_MADE ONLY "MS Sans Serif" "DejaVu Sans")
tavrelo_window_font_test(stored-face-wide FACE "MS Sans Serif" CONDENSED
  OFFERS "DejaVu Sans Condensed" ONLY "MS Sans Serif" "DejaVu Sans" "DejaVu Sans Condensed")

# Which way the window font goes, with a made-up measure.
tavrelo_add_qtest(ui_window_font_choice_test SOURCES window_font_choice_test.cpp LIBS tavrelo_ui)
