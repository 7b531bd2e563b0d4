# Shared by the tests that drive Tavrelo on a real desktop: a session of their own (an X server with
# a window manager, or a Wayland compositor, and a private session bus where one is needed), every
# program that talks to it run with a clean environment (desktop_start, desktop_run), every wait
# bounded by the clock, the clipboard read back, and everything started here stopped on any exit,
# with whatever it started in turn, TERM first, then KILL.
#
# In a test script (bash, set -euo pipefail):
#
#   source "$(dirname "$0")/../common/desktop.sh"
#   desktop_begin e2e-six-corners "$artifacts"   # log, scratch folder, traps
#   desktop_need_tools Xvfb openbox xdotool
#   desktop_start_xvfb; desktop_start_openbox
#   desktop_start tavrelo LC_ALL=de_DE.UTF-8 "$program"; app_pid=$DESKTOP_PID
#   ...
#   desktop_end_of_program "$app_pid" "Esc"
#
# Nothing of the caller's environment reaches what desktop_start or desktop_run starts: only PATH, a
# home, a runtime folder and XDG folders of the session's own, LANG=C.UTF-8, the session's display
# and bus, the sanitizers' options, and what the call names. A test reaches the session through
# these two only, so that what it sees does not depend on the shell it was started from. Under a
# sanitizer build CTest sets TAVRELO_TEST_SLOWDOWN, and every time limit here grows by that factor.
#
# fail ends the test at once; the package checks' record_failure (checks.sh) counts and goes on.

DESKTOP_SLOWDOWN=${TAVRELO_TEST_SLOWDOWN:-1}
DESKTOP_NAME="" DESKTOP_SCRATCH="" DESKTOP_LOG="" DESKTOP_ARTIFACTS="" DESKTOP_PID=""
DESKTOP_CLIPBOARD=""          # x11 or wayland: set by desktop_start_xvfb / desktop_start_sway
DESKTOP_AS_USER=()            # the command prefix that runs a process as the desktop user
DESKTOP_ENV=()                # the whole environment of every process started in the session
DESKTOP_PIDS=()               # started here and still to be stopped, in order of starting
DESKTOP_CLIPBOARD_OWNER=""    # the xclip that holds the test's marker in the X11 clipboard
DESKTOP_FAILURE_HOOKS=()      # functions run by fail before it exits
DESKTOP_EXIT_HOOKS=()         # functions run on exit, before the processes are stopped
DESKTOP_SHOW_ON_FAILURE=()    # files whose end fail shows

# desktop_begin NAME ARTIFACTS_DIR: the log ARTIFACTS_DIR/NAME.log, a scratch folder under /tmp
# (short socket paths, reachable by an unprivileged desktop user), and the traps that stop
# everything on any exit.
desktop_begin() {
  DESKTOP_NAME=$1
  DESKTOP_ARTIFACTS=$2
  mkdir -p "$DESKTOP_ARTIFACTS"
  DESKTOP_LOG="$DESKTOP_ARTIFACTS/$1.log"
  : >"$DESKTOP_LOG"
  DESKTOP_SCRATCH=$(mktemp -d "/tmp/tavrelo-$1.XXXXXX")
  chmod 755 "$DESKTOP_SCRATCH"
  mkdir -m 700 "$DESKTOP_SCRATCH/home" "$DESKTOP_SCRATCH/runtime"
  trap desktop_finish EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  DESKTOP_ENV=(
    "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin"
    "HOME=$DESKTOP_SCRATCH/home"
    "XDG_RUNTIME_DIR=$DESKTOP_SCRATCH/runtime"
    "XDG_CONFIG_HOME=$DESKTOP_SCRATCH/home/.config"
    "XDG_DATA_HOME=$DESKTOP_SCRATCH/home/.local/share"
    "XDG_CACHE_HOME=$DESKTOP_SCRATCH/home/.cache"
    "LANG=C.UTF-8"
  )
  local name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || DESKTOP_ENV+=("$name=${!name}")
  done
}

# Progress goes to stderr, so that it never mixes with a value a function prints.
say() { printf '%s\n' "$*" | tee -a "$DESKTOP_LOG" >&2; }

# fail MESSAGE: says what failed, shows what the hooks and files add, and ends the test with exit
# status 1. Only in the test's own shell: inside $( … ) it would end the subshell alone.
fail() {
  say "FAIL: $*"
  local hook file
  for hook in "${DESKTOP_FAILURE_HOOKS[@]}"; do
    "$hook" || true
  done
  for file in "${DESKTOP_SHOW_ON_FAILURE[@]}"; do
    if [ -s "$file" ]; then
      say "--- $file:"
      tail -n 40 "$file" | tee -a "$DESKTOP_LOG" >&2
    fi
  done
  exit 1
}

# expect WHAT EXPECTED ACTUAL
expect() {
  if [ "$3" = "$2" ]; then
    say "ok: $1 shows \"$3\""
  else
    fail "$1 shows \"$3\", expected \"$2\""
  fi
}

desktop_need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test installs it)"
  done
}

desktop_need_german_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
    fail "the de_DE.UTF-8 locale is missing (tools/install-deps.sh test generates it)"
}

# desktop_limit SECONDS: SECONDS grown by the build's slowdown, and never less than
# DESKTOP_LEAST_WAIT. Every wait here is for a state and ends as soon as it comes; its limit only
# ends a wait for what never comes. A loaded two-core machine can take several seconds for a step
# that takes a fraction of one when idle, and no limit may be short enough for that to decide.
DESKTOP_LEAST_WAIT=30
desktop_limit() {
  local seconds=$(($1 > DESKTOP_LEAST_WAIT ? $1 : DESKTOP_LEAST_WAIT))
  echo $((seconds * DESKTOP_SLOWDOWN))
}
# How long one call of a tool to the session (swaymsg, xclip, grim, …) may take before it counts
# as hung: the same kind of bound.
DESKTOP_CALL_SECONDS=$((DESKTOP_LEAST_WAIT * DESKTOP_SLOWDOWN))

# wait_until SECONDS WHAT COMMAND...: runs COMMAND again and again, 50 ms apart, until it succeeds.
# The limit is on the clock, not on a count: asking a compositor or a bus takes a while itself.
wait_until() {
  local what=$2
  desktop_waited "$1" "${@:3}" || fail "no $what within $(desktop_limit "$1") s"
}

# desktop_waited SECONDS COMMAND...: the same wait, answering whether COMMAND succeeded in time.
desktop_waited() {
  local deadline=$((SECONDS + $(desktop_limit "$1")))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# desktop_background [VAR=VALUE...] COMMAND...: COMMAND in the background as the desktop user, in
# the session's environment and VAR=VALUE only, with the caller's redirections. setsid makes it the
# leader of a process group of its own (a background job of a script leads none, so setsid starts
# no second process and DESKTOP_PID is COMMAND's own), and desktop_stop stops that whole group:
# what COMMAND starts in turn, such as the accessibility bus's own dbus-daemon, goes with it.
desktop_background() {
  setsid "${DESKTOP_AS_USER[@]}" env -i "${DESKTOP_ENV[@]}" "$@" &
  DESKTOP_PID=$!
  DESKTOP_PIDS+=("$DESKTOP_PID")
}

# desktop_start NAME [VAR=VALUE...] COMMAND...: starts COMMAND with desktop_background, its output in
# DESKTOP_SCRATCH/NAME.out (or in the file DESKTOP_OUT names). Its process id is DESKTOP_PID; it is
# stopped on exit.
desktop_start() {
  local out=${DESKTOP_OUT:-$DESKTOP_SCRATCH/$1.out}
  shift
  desktop_background "$@" >"$out" 2>&1
}

# desktop_run [VAR=VALUE...] COMMAND...: runs COMMAND in the foreground the same way.
desktop_run() { "${DESKTOP_AS_USER[@]}" env -i "${DESKTOP_ENV[@]}" "$@"; }

# desktop_stop PID: asks the process group PID leads to end, gives it 5 s, then kills what is left
# of it; waits for the process either way. PID itself is signalled too, should it lead no group.
desktop_stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  if desktop_group_alive "$pid"; then
    kill -- "-$pid" "$pid" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while desktop_group_alive "$pid" && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    kill -KILL -- "-$pid" "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  local kept=() p
  for p in "${DESKTOP_PIDS[@]}"; do
    [ "$p" = "$pid" ] || kept+=("$p")
  done
  DESKTOP_PIDS=("${kept[@]}")
}

# desktop_end_of_program PID WHAT [SECONDS]: waits up to SECONDS (10) for the program's own end and
# checks its exit code 0 (under the sanitizers that includes the leak check at exit).
desktop_end_of_program() {
  local pid=$1 what=$2 seconds=${3:-10} status=0
  wait_until "$seconds" "end of the program after $what" desktop_gone "$pid"
  wait "$pid" || status=$?
  desktop_stop "$pid"
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status after $what"
  say "ok: $what ended the program with exit code 0"
}
desktop_gone() { ! kill -0 "$1" 2>/dev/null; }
desktop_group_alive() { kill -0 -- "-$1" 2>/dev/null || kill -0 "$1" 2>/dev/null; }

desktop_finish() {
  local status=$? hook i
  # A second signal must not cut the stopping short: it is bounded by the 5 s per process anyway.
  trap - EXIT
  trap '' HUP INT TERM
  for hook in "${DESKTOP_EXIT_HOOKS[@]}"; do
    "$hook" || true
  done
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    desktop_stop "${DESKTOP_PIDS[i]}"
  done
  [ -z "$DESKTOP_SCRATCH" ] || rm -rf "$DESKTOP_SCRATCH"
  exit "$status"
}

# --- X11: a private X server and a window manager.

# desktop_start_xvfb: an X server on a free display number of its own choosing (-displayfd); sets
# DISPLAY here and in the session.
desktop_start_xvfb() {
  local display_file=$DESKTOP_SCRATCH/display
  desktop_background Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$display_file" >"$DESKTOP_SCRATCH/xvfb.out" 2>&1
  DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/xvfb.out")
  wait_until 20 "display number from Xvfb" test -s "$display_file"
  export DISPLAY=":$(head -n 1 "$display_file")"
  DESKTOP_ENV+=("DISPLAY=$DISPLAY")
  DESKTOP_CLIPBOARD=x11
  DESKTOP_FAILURE_HOOKS+=(desktop_x11_failure_screen)
  say "X server on $DISPLAY"
}

# A window manager gives the window the keyboard focus as a desktop would. One openbox in a Debian 13
# root once never managed the screen, with nothing seen of why: what it printed and how it stood
# go to the log, and it gets one fresh start, since it is the test's desk and not the program.
desktop_start_openbox() {
  local attempt
  for attempt in 1 2; do
    DESKTOP_OUT="$DESKTOP_SCRATCH/openbox-$attempt.out" desktop_start openbox openbox --sm-disable
    DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/openbox-$attempt.out")
    desktop_waited 20 desktop_window_manager_up && return 0
    say "openbox did not manage the screen within $(desktop_limit 20) s (start $attempt)"
    desktop_openbox_state "$DESKTOP_PID"
    if [ "$attempt" -eq 1 ]; then
      tail -n 40 "$DESKTOP_SCRATCH/openbox-1.out" | tee -a "$DESKTOP_LOG" >&2
      desktop_stop "$DESKTOP_PID"
    fi
  done
  fail "no window manager within $(desktop_limit 20) s, twice"
}
desktop_window_manager_up() { desktop_run timeout "$DESKTOP_CALL_SECONDS" xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
# desktop_openbox_state PID: whether that openbox still runs, and what the root window says of a
# window manager.
desktop_openbox_state() {
  if kill -0 "$1" 2>/dev/null; then
    say "openbox is running: $(ps -o stat=,etime=,time=,wchan= -p "$1" | xargs)"
  else
    say "openbox has ended"
  fi
  say "the root window's manager property: $(desktop_run timeout "$DESKTOP_CALL_SECONDS" xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
}

desktop_x11_failure_screen() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" import -window root "$DESKTOP_ARTIFACTS/$DESKTOP_NAME-failure.png" 2>/dev/null &&
    say "screen at the failure: $DESKTOP_ARTIFACTS/$DESKTOP_NAME-failure.png"
}

# --- Wayland: sway on its headless backend.

# desktop_user_for_compositor: sway will not run as root. As root, the session runs as nobody, the
# unprivileged user every Debian system has, in the session's private home and runtime folder, so
# that no user is created; otherwise as the user who runs the test.
desktop_user_for_compositor() {
  local owner
  if [ "$(id -u)" -eq 0 ]; then
    owner=nobody
    id -u "$owner" >/dev/null 2>&1 || fail "there is no user $owner to run the compositor as"
    DESKTOP_AS_USER=(setpriv "--reuid=$owner" "--regid=$(id -g "$owner")" --clear-groups)
  else
    owner=$(id -un)
  fi
  chown "$owner:$(id -g "$owner")" "$DESKTOP_SCRATCH/home" "$DESKTOP_SCRATCH/runtime"
  say "desktop user: $owner"
}

# desktop_reachable PROGRAM: sets DESKTOP_PROGRAM to PROGRAM, or to a copy the desktop user can run
# when PROGRAM lies in a folder only root may enter. The copy keeps the file name, from which the program takes its
# title. Sanitizer suppression files the desktop user cannot read are copied the same way.
desktop_reachable() {
  local program=$1
  if ! desktop_run test -x "$program" || ! desktop_run test -r "$program"; then
    mkdir -p -m 755 "$DESKTOP_SCRATCH/bin"
    cp "$program" "$DESKTOP_SCRATCH/bin/"
    program="$DESKTOP_SCRATCH/bin/$(basename "$program")"
    chmod 755 "$program"
    say "the desktop user runs a copy of the program: $program"
  fi
  local i entry suppressions
  for i in "${!DESKTOP_ENV[@]}"; do
    entry=${DESKTOP_ENV[i]}
    if [[ "$entry" =~ ^LSAN_OPTIONS=(.*:)?suppressions=([^:]+) ]]; then
      suppressions=${BASH_REMATCH[2]}
      if ! desktop_run test -r "$suppressions"; then
        cp "$suppressions" "$DESKTOP_SCRATCH/lsan.supp"
        chmod 644 "$DESKTOP_SCRATCH/lsan.supp"
        DESKTOP_ENV[i]=${entry/"suppressions=$suppressions"/suppressions=$DESKTOP_SCRATCH/lsan.supp}
      fi
    fi
  done
  DESKTOP_PROGRAM=$program
}

# desktop_start_sway CONFIG [VAR=VALUE...]: the compositor with that configuration and, for
# example, WLR_HEADLESS_OUTPUTS=2 for two screens; sets WAYLAND_DISPLAY and SWAYSOCK in the session
# and DESKTOP_WAYLAND_DISPLAY here, and waits until sway answers.
desktop_start_sway() {
  local config=$1
  shift
  chmod 644 "$config"
  desktop_start sway WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "$@" sway -c "$config"
  DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/sway.out")
  wait_until 20 "Wayland socket from sway" desktop_wayland_socket
  wait_until 20 "control socket from sway" desktop_sway_socket
  DESKTOP_WAYLAND_DISPLAY=$(desktop_wayland_socket)
  DESKTOP_ENV+=("WAYLAND_DISPLAY=$DESKTOP_WAYLAND_DISPLAY" "SWAYSOCK=$(desktop_sway_socket)")
  DESKTOP_CLIPBOARD=wayland
  DESKTOP_FAILURE_HOOKS+=(desktop_wayland_failure_screen)
  wait_until 20 "answer from sway" desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -t get_version
  say "sway on $DESKTOP_WAYLAND_DISPLAY"
}
desktop_wayland_socket() {
  local s
  for s in "$DESKTOP_SCRATCH"/runtime/wayland-*; do
    [ -S "$s" ] && { basename "$s"; return 0; }
  done
  return 1
}
desktop_sway_socket() {
  local s
  for s in "$DESKTOP_SCRATCH"/runtime/sway-ipc.*.sock; do
    [ -S "$s" ] && { printf '%s' "$s"; return 0; }
  done
  return 1
}

# A keyboard that stays for the whole session, as on a desktop. Otherwise the seat would have a
# keyboard only while a wtype runs, and a busy program could miss the first keys of each call
# while it takes up the keyboard that has just appeared.
desktop_start_wayland_keyboard() {
  desktop_start keyboard wtype -s 900000
  wait_until 10 "lasting keyboard" desktop_wayland_keyboard_present
}
desktop_wayland_keyboard_present() { desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_inputs | grep -q '"type": "keyboard"'; }

desktop_wayland_failure_screen() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" grim - >"$DESKTOP_ARTIFACTS/$DESKTOP_NAME-failure.png" 2>/dev/null &&
    say "screen at the failure: $DESKTOP_ARTIFACTS/$DESKTOP_NAME-failure.png"
}

# --- A private session bus, and the desktop's accessibility bus on it.

desktop_start_session_bus() {
  local address_file=$DESKTOP_SCRATCH/bus-address
  desktop_background dbus-daemon --session --nofork --nopidfile \
    --print-address=3 3>"$address_file" >"$DESKTOP_SCRATCH/dbus.out" 2>&1
  wait_until 10 "address of the session bus" test -s "$address_file"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  DESKTOP_ENV+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
}

desktop_start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || fail "$launcher is missing (tools/install-deps.sh test installs at-spi2-core)"
  desktop_start a11y-bus "$launcher" --launch-immediately
  DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/a11y-bus.out")
  wait_until 10 "accessibility bus" desktop_accessibility_bus_up
}
desktop_accessibility_bus_up() {
  desktop_run dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}

# desktop_start_accessible_x11: the desktop a screen reader works on: an X server with a window
# manager, a private session bus, and the accessibility bus on it, each up before the next starts.
desktop_start_accessible_x11() {
  desktop_need_tools Xvfb openbox xprop dbus-daemon dbus-send
  desktop_start_xvfb
  desktop_start_openbox
  desktop_start_session_bus
  desktop_start_accessibility_bus
}

# --- The clipboard, through the session's own tools.

# clipboard_clear: afterwards clipboard_read fails until something new is copied. X11 has no empty
# clipboard, so a marker stands in for one: an old value is never mistaken for the new one. An X11
# selection lives in the program that holds it: xclip holds the marker in the foreground (-quiet),
# as a process of the session, until the program copies something or the marker's next turn or the
# end of the test stops it.
clipboard_clear() {
  case "$DESKTOP_CLIPBOARD" in
  x11)
    desktop_stop "$DESKTOP_CLIPBOARD_OWNER"
    DESKTOP_CLIPBOARD_MARKER="tavrelo-test-$RANDOM$RANDOM"
    printf '%s' "$DESKTOP_CLIPBOARD_MARKER" >"$DESKTOP_SCRATCH/clipboard-marker"
    desktop_start clipboard xclip -quiet -i -selection clipboard "$DESKTOP_SCRATCH/clipboard-marker"
    DESKTOP_CLIPBOARD_OWNER=$DESKTOP_PID
    wait_until 5 "marker in the clipboard" desktop_clipboard_is_marker
    ;;
  wayland) desktop_run timeout "$DESKTOP_CALL_SECONDS" wl-copy --clear || fail "cannot empty the clipboard" ;;
  *) fail "no session with a clipboard" ;;
  esac
}
desktop_clipboard_is_marker() {
  [ "$(desktop_run timeout "$DESKTOP_CALL_SECONDS" xclip -o -selection clipboard)" = "$DESKTOP_CLIPBOARD_MARKER" ]
}

# clipboard_read: prints what was copied since clipboard_clear; fails while nothing was.
clipboard_read() {
  local value
  case "$DESKTOP_CLIPBOARD" in
  x11)
    value=$(desktop_run timeout "$DESKTOP_CALL_SECONDS" xclip -o -selection clipboard 2>/dev/null) && [ "$value" != "$DESKTOP_CLIPBOARD_MARKER" ] ||
      return 1
    ;;
  wayland) value=$(desktop_run timeout "$DESKTOP_CALL_SECONDS" wl-paste --no-newline 2>/dev/null) || return 1 ;;
  esac
  printf '%s' "$value"
}

# expect_copied WHAT EXPECTED KEYS...: presses KEYS (ending in ctrl+c) through the test's own
# function keys, and expects EXPECTED in the clipboard. Runs in the test's shell, so that a key the
# session refuses or a copy that never comes ends the test where it happens.
expect_copied() {
  local what=$1 expected=$2
  shift 2
  clipboard_clear
  keys "$@"
  local deadline
  deadline=$((SECONDS + $(desktop_limit 5)))
  local value
  until value=$(clipboard_read); do
    [ "$SECONDS" -lt "$deadline" ] || fail "nothing was copied by the keys $*"
    sleep 0.05
  done
  expect "$what" "$expected" "$value"
}
