# What the Wayland tests ask sway about the program's window, and how they measure the sketch in a
# screenshot. Sourced after tests/common/desktop.sh, with $python (a Python 3), $here (this
# folder) and $scratch (the test's scratch folder) set.

# output_scale NAME: the scale sway gives the output.
output_scale() {
  desktop_run timeout 5 swaymsg -r -t get_outputs | "$python" -c '
import json, sys
for o in json.load(sys.stdin):
    if o["name"] == sys.argv[1] and o.get("active"):
        print(o["scale"])' "$1"
}

# window_output: the output whose workspace holds the program's window.
window_output() {
  desktop_run timeout 5 swaymsg -r -t get_tree | "$python" -c '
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
  { desktop_run timeout 5 swaymsg -r -t get_outputs && desktop_run timeout 5 swaymsg -r -t get_tree; } |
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
  desktop_run timeout 10 grim -t ppm -o "$1" - >"$shot" || return 1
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
