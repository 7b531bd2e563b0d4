#!/usr/bin/env python3
"""Start-up of tavrelo against a minimal Qt Widgets window with the same thirteen controls.

Both programs run in one private Xvfb server, one after the other in alternating order, and are
watched from outside through the X protocol (neither program has a switch for it):

  time to window:  from just before the process is started until its top-level window is mapped
                   and painted. Painted means the first frame has reached the screen: sample points
                   on the window's plain background and inside the image area no longer show the
                   black root window that Xvfb draws behind a window it has not painted yet.
  CPU time:        the processor time (user and system) the process used in all, from its start
                   until it has ended after being closed right after its first paint.
  peak memory:     the maximum resident set size.
  instructions:    the instructions one start executes, from its first to its exit after being
                   closed right after its first paint, counted by callgrind in separate rounds.
CPU time and peak memory are the kernel's own account of the process (wait4), so they hold on a
busy machine where the wall time does not. Instruction counts repeat to about a tenth of a per cent
whatever the load; they settle what the times cannot, though they do not price a fresh page of
memory, which costs the same instructions on any machine but several times the time on a virtual one.

Each program is closed the way a window manager closes a window (WM_DELETE_WINDOW) and must exit
with status 0. The report gives medians and the ratios tavrelo / minimal against the targets.

Usage: bench/startup.py [--build DIR] [--runs N] [--warmup N] [--counted-runs N] [--default-font-too]
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TIME_TARGET = 1.05
CPU_TARGET = 1.05
MEMORY_TARGET = 1.05
INSTRUCTIONS_TARGET = 1.02
MIN_RUNS = 20
# A median of 20 starts still moves by a few per cent between runs on a virtual machine; 100 hold
# it to about one.
DEFAULT_RUNS = 100
# Counted starts of each program: their counts differ by about a tenth of a per cent.
DEFAULT_COUNTED_RUNS = 3
WAIT_SECONDS = 30.0
# Under callgrind a start runs some fifty times slower.
COUNTED_WAIT_SECONDS = 300.0
POLL_SECONDS = 0.0005

# X protocol constants (X.h).
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFFFFFFFFFF

# The top-left edge of the sketch area at 120 dpi; the window may be scaled down from there.
DESIGN_WIDTH = 640
DESIGN_IMAGE_TOP = 104


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XWindowAttributes(ctypes.Structure):
    # Only the leading fields are read; the padding covers the rest of the C struct.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def load_xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(XWindowAttributes)]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetPixel.restype = ctypes.c_ulong
    xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
    return xlib


class Watcher:
    """An X client that sees top-level windows appear and reads single pixels of them."""

    def __init__(self, display_name):
        self.x = load_xlib()
        # A window may vanish between two requests; Xlib's default handler would end this script.
        self._ignore_errors = X_ERROR_HANDLER(lambda display, error: 0)
        self.x.XSetErrorHandler(self._ignore_errors)
        self.dpy = self.x.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open X display {display_name}")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.x.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.dpy, 0)
        self.wm_protocols = self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.wm_delete_window = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)

    def drain(self):
        """Drops the events of earlier runs, returns the windows mapped meanwhile."""
        mapped = []
        event = XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == MAP_NOTIFY:
                map_event = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                if not map_event.override_redirect:
                    mapped.append(map_event.window)
        return mapped

    def size(self, window):
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
            return None
        return attributes.width, attributes.height

    def pixel(self, window, x, y):
        image = self.x.XGetImage(self.dpy, window, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
        if not image:
            return None
        value = self.x.XGetPixel(image, 0, 0)
        self.x.XDestroyImage(image)
        return value

    def close(self, window):
        message = XClientMessageEvent(type=CLIENT_MESSAGE, window=window,
                                      message_type=self.wm_protocols, format=32)
        message.data[0] = self.wm_delete_window
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(message))
        self.x.XFlush(self.dpy)


def sample_points(width, height):
    """Points that are painted in both programs and never black once painted: the plain
    background at the top right and just above the image area, and the inside of the image."""
    image_top = round(DESIGN_IMAGE_TOP * width / DESIGN_WIDTH)
    return [(width - 4, 3), (3, image_top - 3), (width - 8, height - 8), (width // 2, height - 8)]


def start_xvfb():
    """A private X server on a display number it picks itself; returns (process, ":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-br"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def wait_for(pid, block):
    """(status, rusage) of the ended process, or None while it runs (when not blocking)."""
    ended, status, usage = os.wait4(pid, 0 if block else os.WNOHANG)
    if ended == 0:
        return None
    return os.waitstatus_to_exitcode(status), usage


def measure_once(watcher, command, environment, wait_seconds=WAIT_SECONDS):
    """One start of the command (the program and its arguments): (milliseconds to the painted
    window, CPU milliseconds, peak RSS in KiB, window size, process id)."""
    program = " ".join(command)
    watcher.drain()
    started = time.perf_counter()
    # Started and reaped here rather than through subprocess, so that wait4 gives its account.
    pid = os.posix_spawn(command[0], command, environment,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                       (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    deadline = started + wait_seconds
    window = None
    points = []
    ended = None
    try:
        while True:
            if time.perf_counter() > deadline:
                raise RuntimeError(f"{program}: no painted window within {wait_seconds} s")
            ended = wait_for(pid, block=False)
            if ended is not None:
                raise RuntimeError(f"{program} ended before its window was painted")
            if window is None:
                for candidate in watcher.drain():
                    size = watcher.size(candidate)
                    if size and size[0] > 100 and size[1] > 100:
                        window, points = candidate, sample_points(*size)
                        break
            if window is not None and all(watcher.pixel(window, x, y) not in (None, 0)
                                          for x, y in points):
                painted = time.perf_counter()
                break
            time.sleep(POLL_SECONDS)
        size = watcher.size(window)
        watcher.close(window)
        while ended is None and time.perf_counter() < deadline:
            ended = wait_for(pid, block=False)
            if ended is None:
                time.sleep(POLL_SECONDS)
    finally:
        if ended is None:
            os.kill(pid, 9)
            wait_for(pid, block=True)
    if ended is None:
        raise RuntimeError(f"{program} did not end within {wait_seconds} s of WM_DELETE_WINDOW")
    status, usage = ended
    if status != 0:
        raise RuntimeError(f"{program} exited with status {status} after WM_DELETE_WINDOW")
    cpu_ms = (usage.ru_utime + usage.ru_stime) * 1000.0
    return (painted - started) * 1000.0, cpu_ms, usage.ru_maxrss, size, pid


def count_instructions(watcher, valgrind, program, environment, scratch):
    """The instructions of one start of the program (a list: the file and its arguments) under
    callgrind. The output file is named after the process: a child the program forks writes a file
    of its own."""
    pattern = os.path.join(scratch, "callgrind.out.%p")
    command = [valgrind, "--tool=callgrind", f"--callgrind-out-file={pattern}"] + program
    pid = measure_once(watcher, command, environment, COUNTED_WAIT_SECONDS)[4]
    for name in os.listdir(scratch):
        if name.startswith("callgrind.out."):
            path = os.path.join(scratch, name)
            with open(path) as profile:
                text = profile.read()
            os.remove(path)
            if name == f"callgrind.out.{pid}":
                found = re.search(r"^(?:summary|totals): (\d+)", text, re.MULTILINE)
                if found:
                    return int(found.group(1))
    raise RuntimeError(f"callgrind left no count for {' '.join(program)}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(here, "..", "build"),
                        help="build directory with ui/tavrelo and bench/tavrelo_minimal_window")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS,
                        help=f"measured starts of each program (at least {MIN_RUNS}, default {DEFAULT_RUNS})")
    parser.add_argument("--warmup", type=int, default=2,
                        help="starts of each program before measuring (font caches, page cache)")
    parser.add_argument("--counted-runs", type=int, default=DEFAULT_COUNTED_RUNS,
                        help="starts of each program under callgrind, after the timed ones "
                             f"(at least 1, default {DEFAULT_COUNTED_RUNS})")
    parser.add_argument("--default-font-too", action="store_true",
                        help="also count the instructions of the minimal window in Qt's default "
                             "font, for comparison (no target)")
    args = parser.parse_args()
    if args.runs < MIN_RUNS:
        parser.error(f"--runs must be at least {MIN_RUNS}: fewer do not outweigh a busy machine")
    if args.counted_runs < 1:
        parser.error("--counted-runs must be at least 1")

    programs = {
        "tavrelo": os.path.join(args.build, "ui", "tavrelo"),
        "minimal": os.path.join(args.build, "bench", "tavrelo_minimal_window"),
    }
    for name, path in programs.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"{name} is not built: {path} is missing")
    for tool in ("Xvfb", "valgrind"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (tools/install-deps.sh installs it)")
    counted = {name: [path] for name, path in programs.items()}
    if args.default_font_too:
        counted["default font"] = [programs["minimal"], "--default-font"]

    scratch = tempfile.mkdtemp(prefix="tavrelo-startup-")
    runtime_dir = os.path.join(scratch, "runtime")
    os.mkdir(runtime_dir, 0o700)
    xvfb, display = start_xvfb()
    try:
        environment = dict(os.environ, DISPLAY=display, LC_ALL="de_DE.UTF-8",
                           XDG_RUNTIME_DIR=runtime_dir)
        environment.pop("QT_QPA_PLATFORM", None)
        environment.pop("WAYLAND_DISPLAY", None)
        watcher = Watcher(display)
        samples = {name: {"ms": [], "cpu": [], "kib": [], "size": None} for name in programs}
        order = list(programs)
        for round_index in range(args.warmup + args.runs):
            for name in order if round_index % 2 == 0 else reversed(order):
                ms, cpu, kib, size, _ = measure_once(watcher, [programs[name]], environment)
                if round_index >= args.warmup:
                    samples[name]["ms"].append(ms)
                    samples[name]["cpu"].append(cpu)
                    samples[name]["kib"].append(kib)
                    samples[name]["size"] = size
        instructions = {name: [] for name in counted}
        valgrind = shutil.which("valgrind")
        order = list(counted)
        for round_index in range(args.counted_runs):
            for name in order if round_index % 2 == 0 else reversed(order):
                instructions[name].append(
                    count_instructions(watcher, valgrind, counted[name], environment, scratch))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    def median(name, key):
        return statistics.median(samples[name][key])

    def millions(counts):
        return statistics.median(counts) / 1e6

    print(f"{args.runs} starts each, alternating, after {args.warmup} warm-up starts each, and "
          f"{args.counted_runs} under callgrind; display {display}, LC_ALL=de_DE.UTF-8")
    for name in programs:
        ms = samples[name]["ms"]
        counts = instructions[name]
        print(f"  {name:8} window {samples[name]['size'][0]}x{samples[name]['size'][1]}: "
              f"time to painted window median {median(name, 'ms'):7.1f} ms "
              f"(min {min(ms):.1f}, max {max(ms):.1f}); "
              f"CPU median {median(name, 'cpu'):.1f} ms; "
              f"peak RSS median {median(name, 'kib'):.0f} KiB; "
              f"instructions median {millions(counts):.2f} M "
              f"(min {min(counts) / 1e6:.2f}, max {max(counts) / 1e6:.2f})")
    if args.default_font_too:
        counts = instructions["default font"]
        print(f"  the minimal window in Qt's default font: instructions median {millions(counts):.2f} M "
              f"(tavrelo / it = {millions(instructions['tavrelo']) / millions(counts):.3f})")
    ok = True
    ratios = [(label, median("tavrelo", key) / median("minimal", key), target)
              for label, key, target in (("time to painted window", "ms", TIME_TARGET),
                                         ("CPU time of a start", "cpu", CPU_TARGET),
                                         ("peak resident memory", "kib", MEMORY_TARGET))]
    ratios.append(("instructions of a start", millions(instructions["tavrelo"])
                   / millions(instructions["minimal"]), INSTRUCTIONS_TARGET))
    for label, ratio, target in ratios:
        verdict = "meets" if ratio <= target else "MISSES"
        ok = ok and ratio <= target
        print(f"{label}: tavrelo / minimal = {ratio:.3f} ({verdict} the target <= {target:.2f})")
    if samples["tavrelo"]["size"] != samples["minimal"]["size"]:
        print("note: the two windows differ in size")
    return 0 if ok else 1

if __name__ == "__main__":
    sys.exit(main())
