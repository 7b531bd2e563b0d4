#!/usr/bin/env bash
# What Orca says while a user types into Tavrelo: the program under a German locale in a real X
# server with a window manager, Orca reading it over the desktop's accessibility bus, and
# everything Orca says written down by a speech-dispatcher module of the test's own.
#
#   orca_speech.sh PROGRAM ARTIFACTS_DIR
#
# After a change in the focused field Orca speaks the new results once, with the focus left where
# it is; a fast typist hears the results of what was typed, not those of every key on the way.
set -euo pipefail

program=${1:?usage: orca_speech.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: orca_speech.sh PROGRAM ARTIFACTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common/desktop.sh"
source "$here/orca.sh"
desktop_begin a11y-orca "$artifacts"

desktop_need_tools xdotool orca speech-dispatcher pgrep /usr/bin/python3
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_accessible_x11
orca_start_speech
orca_start
wait_until 60 "Orca's greeting" orca_said_since 0 "Screen reader on."

DESKTOP_OUT="$DESKTOP_SCRATCH/tavrelo.out" desktop_start tavrelo LANG=de_DE.UTF-8 "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/tavrelo.out")

# How long Orca gets to say something (a bound for a hang: every wait ends as soon as Orca has
# said it), and how long nothing more may come after it: a second of this is the program's own
# 0.4 s rest before it tells the results, and a while for a wrong second telling to come.
speak_seconds=60
quiet=$((2 * DESKTOP_SLOWDOWN))

keys() { desktop_run xdotool key --clearmodifiers --delay 100 "$@" || fail "xdotool could not type $*"; }

# spoken_once WHAT MARK TEXT: Orca said TEXT after MARK, and once only.
spoken_once() {
  local what=$1 mark=$2 text=$3 count
  orca_wait_spoken "$speak_seconds" "$what" "$mark" "$text"
  # A second telling would come after the first: the quiet gives it time to.
  sleep "$quiet"
  count=$(orca_count_since "$mark" "$text")
  [ "$count" -eq 1 ] || fail "Orca said \"$text\" $count times for $what"
}

# not_spoken WHAT MARK PATTERN: nothing Orca said after MARK matches the extended regular expression.
not_spoken() {
  local what=$1 mark=$2 pattern=$3 found
  if found=$(orca_spoken_since "$mark" | grep -xE -- "$pattern"); then
    fail "for $what Orca also said: $found"
  fi
}

# The focus starts in the miter field, whose results Orca reads with it.
orca_wait_spoken "$speak_seconds" "the start" 0 "Eckwinkel 90,0, Längendifferenz 40,0."
window=$(desktop_run timeout "$(desktop_limit 20)" xdotool search --sync --onlyvisible --pid "$app_pid" \
  --name '^Tavrelo' | head -n 1) || fail "no visible window titled Tavrelo… within $(desktop_limit 20) s"
active_window() { [ "$(desktop_run xdotool getactivewindow)" = "$window" ]; }
wait_until 20 "keyboard focus on the window" active_window

# Three Tabs wrap around to the corner count; Orca reads the field with its results.
mark=$(orca_mark)
keys Tab Tab Tab
orca_wait_spoken "$speak_seconds" "Tab into the corner count" "$mark" "Anzahl der Ecken text."
spoken_once "Tab into the corner count" "$mark" "Eckwinkel 90,0, Gehrungswinkel 45.00, Längendifferenz 40,0."

# 6 replaces the selected 4: the new results, and the field is not entered again.
mark=$(orca_mark)
keys 6
spoken_once "six corners" "$mark" "Eckwinkel 120,0, Gehrungswinkel 60,00, Längendifferenz 23,1."
not_spoken "six corners" "$mark" "Anzahl der Ecken text\."

# 8 typed over the 6.
mark=$(orca_mark)
keys shift+Home 8
spoken_once "eight corners" "$mark" "Eckwinkel 135,0, Gehrungswinkel 67,50, Längendifferenz 16,6."

# A fast 120 over the corner angle: the results of 120, once, and none of 1 or 12 on the way.
# Orca reads the field's name, its selected text and then its description with the results it
# rewrites, last: once that is said, nothing of the Tab is left to come after the mark.
keys Tab
orca_wait_spoken "$speak_seconds" "Tab into the corner angle" "$mark" "Eckwinkel text."
orca_wait_spoken "$speak_seconds" "Tab into the corner angle" "$mark" "Gehrungswinkel 67,50, Längendifferenz 16,6."
mark=$(orca_mark)
desktop_run xdotool key --delay 20 1 2 0 || fail "xdotool could not type 120"
spoken_once "a fast 120" "$mark" "Gehrungswinkel 60.00, Längendifferenz 23,1."
count=$(orca_spoken_since "$mark" | grep -c "^Gehrungswinkel " || true)
[ "$count" -eq 1 ] || fail "Orca read $count sets of results for a fast 120"

# The arrow keys change no result: Orca reads the characters, and no results.
mark=$(orca_mark)
keys Left Right
orca_wait_spoken "$speak_seconds" "the arrow keys" "$mark" "0"
# Results told for the arrows would come the program's rest after them: the quiet gives them time.
sleep "$quiet"
not_spoken "the arrow keys" "$mark" "Gehrungswinkel .*"

# The frieze width 40 becomes 25: the new length difference.
mark=$(orca_mark)
keys Tab Tab Tab
orca_wait_spoken "$speak_seconds" "Tab into the frieze width" "$mark" "Friesbreite text."
orca_wait_spoken "$speak_seconds" "Tab into the frieze width" "$mark" "Längendifferenz 23,1."
mark=$(orca_mark)
keys 2 5
spoken_once "frieze width 25" "$mark" "Längendifferenz 14,4."
count=$(orca_spoken_since "$mark" | grep -c "^Längendifferenz " || true)
[ "$count" -eq 1 ] || fail "Orca read $count length differences for the frieze width 25"

say "what Orca said:"
tee -a "$DESKTOP_LOG" <"$ORCA_SPOKEN" >&2

keys Escape
desktop_end_of_program "$app_pid" "Esc" 30
say "PASS"
