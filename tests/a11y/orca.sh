# The Orca screen reader in a test session (sourced after tests/common/desktop.sh, once the X
# server, the session bus and the accessibility bus run), speaking through speech-dispatcher into
# speech_capture.py, which writes every utterance to ORCA_SPOKEN, one a line, as it comes.
#
#   orca_start_speech; orca_start
#   mark=$(orca_mark); keys ...; orca_wait_spoken 10 "six corners" "Eckwinkel 120,0, ..."
#   orca_spoken_since "$mark"
#
# Orca's own debug log is kept for a failure only: it is written in blocks and loses its last
# lines when Orca ends, so nothing is read from it.

ORCA_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ORCA_SPOKEN=""

# speech-dispatcher on the session's own socket, with the capturing module as its only voice. The
# audio settings are for a machine without a sound device: the module plays nothing, but
# speech-dispatcher still opens the audio output it is told.
orca_start_speech() {
  local conf=$DESKTOP_SCRATCH/speech-dispatcher
  mkdir -p "$conf"
  ORCA_SPOKEN=$DESKTOP_SCRATCH/spoken.txt
  : >"$ORCA_SPOKEN"
  cp "$ORCA_HERE/speech_capture.py" "$conf/"
  printf 'CaptureFile "%s"\n' "$ORCA_SPOKEN" >"$conf/capture.conf"
  cat >"$conf/speechd.conf" <<EOF
AddModule "capture" "$conf/speech_capture.py" "$conf/capture.conf"
DefaultModule capture
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
EOF
  chmod -R a+rX "$conf"
  chmod 755 "$conf/speech_capture.py"
  chmod a+w "$ORCA_SPOKEN"
  local socket=$DESKTOP_SCRATCH/runtime/speech-dispatcher/speechd.sock
  DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/speech-dispatcher.out")
  # speech-dispatcher 0.12 (Debian 13) also starts voices of its own: its dummy voice crashes as it
  # is handed the audio settings, and the espeak-ng fallback is not installed here. Its next word to
  # a crashed voice raises SIGPIPE. Started by systemd or by Orca, as on a desktop, it runs with
  # SIGPIPE ignored and carries on without them; started from a shell it would die before it opens
  # its socket, in most starts.
  desktop_start speech-dispatcher env --ignore-signal=PIPE speech-dispatcher --run-single --timeout 0 \
    --config-dir "$conf" --log-dir "$DESKTOP_SCRATCH/speech-log"
  wait_until 20 "speech-dispatcher's socket" test -S "$socket"
}

# Orca with its preferences in the session's home, and its debug log for a failure. A second Orca
# of the same user refuses to start: one that runs already is named here rather than mistaken for
# a fault of the program.
orca_start() {
  local user_id
  user_id=$(desktop_run id -u)
  if pgrep -u "$user_id" -x orca >/dev/null; then
    fail "an Orca of user $user_id runs already, and a second one would not start; end it or run the test as another user"
  fi
  mkdir -p "$DESKTOP_SCRATCH/home/orca"
  desktop_start orca orca --user-prefs "$DESKTOP_SCRATCH/home/orca" --debug-file "$DESKTOP_SCRATCH/orca-debug.log"
  ORCA_PID=$DESKTOP_PID
  DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/orca.out" "$ORCA_SPOKEN")
}

# orca_mark: the number of utterances so far; what is said after it is orca_spoken_since MARK.
orca_mark() { wc -l <"$ORCA_SPOKEN"; }
orca_spoken_since() { tail -n "+$(($1 + 1))" "$ORCA_SPOKEN"; }

# orca_wait_spoken SECONDS WHAT MARK TEXT: waits until Orca has said TEXT, a whole utterance, after MARK.
# A TEXT ending in "." matches without it too: Orca 43 closes a notification it reads with a full
# stop, Orca 48 (Debian 13) names the role ("notification") and then says the text as it is.
orca_wait_spoken() {
  local seconds=$1 what=$2 mark=$3 text=$4
  wait_until "$seconds" "\"$text\" from Orca for $what" orca_said_since "$mark" "$text"
  say "ok: Orca said \"$text\" for $what"
}
orca_said_since() { orca_spoken_since "$1" | grep -qxF -e "$2" -e "${2%.}"; }
# orca_count_since MARK TEXT: how many utterances after MARK were TEXT, matched as above.
orca_count_since() { orca_spoken_since "$1" | grep -cxF -e "$2" -e "${2%.}" || true; }
