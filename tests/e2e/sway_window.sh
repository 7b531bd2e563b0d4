# The Wayland tests' two screens under sway: what they need, how they start the program on a screen,
# what they ask sway about its window, how they move and close it, and how they measure the sketch
# in a screenshot. Sourced after tests/common/desktop.sh's desktop_begin, with $here (this folder)
# and $scratch (the test's scratch folder) set.

python=/usr/bin/python3

# sway_tests_need PROGRAM: the tools, the Python that reads sway's answers and the built program.
sway_tests_need() {
  desktop_need_tools sway swaymsg grim setpriv ldd
  [ -x "$python" ] || fail "$python is missing (tools/install-deps.sh test installs it)"
  [ -x "$1" ] || fail "$1 is not built"
}

# start_program_on OUTPUT OUT: $program started on OUTPUT in the C.UTF-8 locale, its output in
# the file OUT; app_pid is its process.
start_program_on() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg focus output "$1" >/dev/null || fail "sway could not focus $1"
  DESKTOP_OUT=$2 desktop_start tavrelo LC_ALL=C.UTF-8 XDG_SESSION_TYPE=wayland "$program"
  app_pid=$DESKTOP_PID
  DESKTOP_SHOW_ON_FAILURE+=("$2")
  wait_until 20 "window of the program on $1" on_output "$1"
}

# output_scale NAME: the scale sway gives the output.
output_scale() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_outputs | "$python" -c '
import json, sys
for o in json.load(sys.stdin):
    if o["name"] == sys.argv[1] and o.get("active"):
        print(o["scale"])' "$1"
}

# window_output: the output whose workspace holds the program's window.
window_output() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_tree | "$python" -c '
import json, sys
def walk(node, output):
    if node.get("type") == "output":
        output = node.get("name")
    if node.get("app_id") == "de.tavrelo.Tavrelo":
        print(output)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, output)
walk(json.load(sys.stdin), None)'
}
on_output() { [ "$(window_output)" = "$1" ]; }

# window_on OUTPUT: the window's content as X,Y,WIDTH,HEIGHT in OUTPUT's own pixels (sway gives
# both in the desktop's logical coordinates).
window_on() {
  { desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_outputs && desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_tree; } |
    "$python" -c '
import json, sys
decoder, text = json.JSONDecoder(), sys.stdin.read()
outputs, end = decoder.raw_decode(text)
tree, _ = decoder.raw_decode(text[end:].lstrip())
output = next(o for o in outputs if o["name"] == sys.argv[1])
def walk(node):
    if node.get("app_id") == "de.tavrelo.Tavrelo":
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = walk(child)
        if found:
            return found
window = walk(tree)
scale = output["scale"]
x = window["rect"]["x"] + window["window_rect"]["x"] - output["rect"]["x"]
y = window["rect"]["y"] + window["window_rect"]["y"] - output["rect"]["y"]
print(",".join(str(round(v * scale)) for v in
               (x, y, window["window_rect"]["width"], window["window_rect"]["height"])))' "$1"
}

# measure OUTPUT NAME: a screenshot of OUTPUT, the sketch in the window measured by sketch_frame.py
# and its area kept as NAME-sketch.ppm. Prints the measurements.
measure() {
  local shot="$scratch/$2.ppm" within
  within=$(window_on "$1") || return 1
  desktop_run timeout "$DESKTOP_CALL_SECONDS" grim -t ppm -o "$1" - >"$shot" || return 1
  "$python" "$here/sketch_frame.py" "$shot" "$within" "$scratch/$2-sketch.ppm" || return 1
}
field() { printf '%s\n' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

# program_qt_version PROGRAM: sets qt_version, qt_major and qt_minor to the Qt the program runs
# with, read from the file name of the core library it loads ("libQt6Core.so.6.8.2").
program_qt_version() {
  local core
  core=$(ldd "$1" | awk '$1 ~ /^libQt6Core\.so/ { print $3 }')
  qt_version=$(basename "$(readlink -f "$core")" | sed -n 's/^libQt6Core\.so\.//p')
  IFS=. read -r qt_major qt_minor _ <<<"$qt_version"
  [ -n "$qt_minor" ] || fail "cannot tell the Qt version of $1 ($core)"
}
# qt_at_least MAJOR MINOR: whether that Qt is at least MAJOR.MINOR.
qt_at_least() { [ "$qt_major" -gt "$1" ] || { [ "$qt_major" -eq "$1" ] && [ "$qt_minor" -ge "$2" ]; }; }

# start_two_screens RESOLUTION SCALE: sway with two screens side by side, the monitor HEADLESS-1
# at 1280x1024 and scale 1 on the left and HEADLESS-2 at RESOLUTION and SCALE on its right; the
# scales sway then gives are checked.
start_two_screens() {
  cat >"$scratch/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x1024 position 0 0 scale 1
output HEADLESS-2 resolution $1 position 1280 0 scale $2
xwayland disable
for_window [app_id="de.tavrelo.Tavrelo"] floating enable
CONF
  desktop_start_sway "$scratch/sway.conf" WLR_HEADLESS_OUTPUTS=2
  local output scale given
  for output in "HEADLESS-1 1" "HEADLESS-2 $2"; do
    read -r output scale <<<"$output"
    given=$(output_scale "$output")
    "$python" -c 'import sys; sys.exit(float(sys.argv[1]) != float(sys.argv[2]))' "$given" "$scale" 2>/dev/null ||
      fail "$output is not at scale $scale: $given"
  done
  say "sway with HEADLESS-1 at scale 1 and HEADLESS-2 at scale $2"
}

# thin_frame MEASUREMENTS: whether the sketch's frame is one screen pixel thick on every side.
thin_frame() {
  local side
  for side in top_rows bottom_rows left_cols right_cols; do
    [ "$(field "$1" "$side")" = 1 ] || return 1
  done
}

# keep_sketch NAME FILE: the sketch area measured as NAME, as seen, kept as FILE.png (FILE.ppm
# where there is no convert).
keep_sketch() {
  if command -v convert >/dev/null; then
    convert "$scratch/$1-sketch.ppm" "$2.png"
  else
    cp "$scratch/$1-sketch.ppm" "$2.ppm"
  fi
}

# move_window OUTPUT: the window moved to OUTPUT by the compositor, with no key pressed.
move_window() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg "[app_id=\"de.tavrelo.Tavrelo\"] move container to output $1" >/dev/null ||
    fail "sway could not move the window to $1"
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg focus output "$1" >/dev/null || true
  wait_until 10 "window on $1" on_output "$1"
}

# close_window PID: the window closed by the compositor, and the program PID ending with 0.
close_window() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg '[app_id="de.tavrelo.Tavrelo"] kill' >/dev/null || fail "sway could not close the window"
  desktop_end_of_program "$1" "closing the window"
}
