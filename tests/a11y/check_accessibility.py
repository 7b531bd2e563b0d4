"""Tavrelo through the accessibility bus, as a screen reader uses it.

Finds the program's window by its process id and checks, at the start, after typing 6 over the
corner count and after a typed miter angle has put "-" into the corner count:
- the tree: window role and caption, each field named by its label with the relations both ways,
  the read-only state of the result field, the sketch's name and the description of what it shows,
  and each input field's description carrying the results that its reaction rewrites;
- every text query of every field, for every boundary type and every offset from 0 to the length
  (and a few beyond), answers with the right text;
- the attribute run at every offset covers the whole text;
- the result field refuses every change made through the bus, and a change an input field takes
  from there runs its reaction;
- the error box for a frieze width that is not a number is an alert with its message readable,
  and the focus returns to the field when it closes;
- what the program tells a reader through its notification after typing: the new results of the
  focused field, once the keys rest, with the focus left in the field; nothing for keys that
  change nothing, nor around the error box; a fast "120" told once, as 120; the results of a paste
  made with the mouse after the window was left (the error box closed with the mouse, another
  program) told as well.

Every call to the program runs under the bus library's timeout, which only a program that no
longer answers reaches, however busy the machine; the slowest call is logged. The program is ended
with Esc. A build that runs slower by a known factor (the sanitizers') says so in
TAVRELO_TEST_SLOWDOWN, and every time allowed grows by it.
"""

import argparse
import math
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

SLOWDOWN = float(os.environ.get("TAVRELO_TEST_SLOWDOWN", "1"))
# A bound for a hang, not a measure of speed: a loaded machine may take seconds for one call.
CALL_SECONDS = 15.0 * SLOWDOWN
# How long nothing more may be told after the keys: the program's own rest of 0.4 s before it
# tells the results, and time for a wrong second telling to come. What the program had told by
# then reaches this side before the answer to one more call (Notifications.settle).
QUIET_SECONDS = 2.0 * SLOWDOWN

FIELDS = {
    "EditEckenanzahl": "Anzahl der Ecken",
    "EditEckWinkel": "Eckwinkel",
    "EditGehrungsWinkel": "Gehrungswinkel",
    "EditLaengendifferenz": "Längendifferenz",
    "EditFriesbreite": "Friesbreite",
}

# The fields whose texts each input field's description carries, in this order.
RESULTS_OF = {
    "Anzahl der Ecken": ["Eckwinkel", "Gehrungswinkel", "Längendifferenz"],
    "Eckwinkel": ["Gehrungswinkel", "Längendifferenz"],
    "Gehrungswinkel": ["Eckwinkel", "Längendifferenz"],
    "Friesbreite": ["Längendifferenz"],
    "Längendifferenz": [],
}

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}

failures = []
log_file = None
slowest_call = (0.0, "")


def say(message):
    print(message, file=sys.stderr, flush=True)
    if log_file:
        log_file.write(message + "\n")
        log_file.flush()


def check(condition, message):
    if not condition:
        failures.append(message)
        say("FAIL: " + message)
    return condition


def timed(what, call, *args):
    """One call to the program; a call that does not answer within CALL_SECONDS is a failure."""
    global slowest_call
    started = time.monotonic()
    try:
        result = call(*args)
    except Exception as error:  # the bus library raises GLib errors on a timeout
        raise SystemExit("FAIL: %s did not answer: %s" % (what, error))
    seconds = time.monotonic() - started
    if seconds > CALL_SECONDS:
        raise SystemExit("FAIL: %s took %.2f s" % (what, seconds))
    slowest_call = max(slowest_call, (seconds, what))
    return result


def pump(seconds):
    """Waits, handing the events that arrive meanwhile to their listeners."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        left = deadline - time.monotonic()
        if left <= 0:
            return
        time.sleep(min(left, 0.02))


def wait_until(seconds, what, condition):
    """Waits for condition; seconds, grown by the build's slowdown, bound a wait for what never
    comes, and cost nothing where it does."""
    seconds *= SLOWDOWN
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        pump(0.05)
    raise SystemExit("FAIL: no %s within %d s" % (what, seconds))


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(timed("desktop child count", lambda: desktop.childCount)):
        app = timed("desktop child", desktop.getChildAtIndex, i)
        if app is not None and timed("application pid", app.get_process_id) == pid:
            return app
    return None


def descendants(node):
    for i in range(timed("child count", lambda: node.childCount)):
        child = timed("child", node.getChildAtIndex, i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(field):
    text = field.queryText()
    return timed("getText", text.getText, 0, -1)


class Window:
    def __init__(self, app):
        frames = [timed("window", app.getChildAtIndex, i) for i in range(app.childCount)]
        check(len(frames) == 1, "the application shows %d top-level objects, expected 1" % len(frames))
        self.frame = frames[0]
        self.fields = {}
        self.labels = {}
        self.sketch = None
        for node in descendants(self.frame):
            role = timed("role", node.getRole)
            name = timed("name", lambda: node.name)
            if role == pyatspi.ROLE_LABEL:
                self.labels[name] = node
            elif role == pyatspi.ROLE_IMAGE:
                self.sketch = node
            elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                self.fields[name] = node

    def texts(self):
        return {name: text_of(field) for name, field in self.fields.items()}


def check_tree(window):
    frame = window.frame
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the window's role is %s, not frame" % frame.getRoleName())
    check(frame.name == "Tavrelo" or frame.name.startswith("Tavrelo  "),
          "the window's name is %r, not its caption" % frame.name)
    check(sorted(window.fields) == sorted(FIELDS.values()),
          "the fields are named %s" % sorted(window.fields))
    for name, field in window.fields.items():
        relations = {r.getRelationType(): [r.getTarget(i) for i in range(r.getNTargets())]
                     for r in field.getRelationSet()}
        label = window.labels.get(name)
        check(label is not None, "no label %r" % name)
        check(relations.get(pyatspi.RELATION_LABELLED_BY) == [label],
              "%s is not labelled by its label" % name)
        if label is not None:
            back = {r.getRelationType(): [r.getTarget(i) for i in range(r.getNTargets())]
                    for r in label.getRelationSet()}
            check(back.get(pyatspi.RELATION_LABEL_FOR) == [field], "the label %s is not a label for its field" % name)
        states = field.getState()
        read_only = name == "Längendifferenz"
        check(states.contains(pyatspi.STATE_READ_ONLY) == read_only,
              "%s: read-only state is %s" % (name, states.contains(pyatspi.STATE_READ_ONLY)))
        check(states.contains(pyatspi.STATE_EDITABLE) != read_only,
              "%s: editable state is %s" % (name, states.contains(pyatspi.STATE_EDITABLE)))
    check(window.sketch is not None, "no picture in the window")


def check_descriptions(window, miter):
    texts = window.texts()
    for name, field in window.fields.items():
        expected = ", ".join("%s %s" % (result, texts[result]) for result in RESULTS_OF[name])
        check(field.description == expected,
              "%s describes %r, expected %r" % (name, field.description, expected))
    sketch = window.sketch
    if sketch is None:
        return
    check(sketch.name == "Skizze der Gehrung", "the sketch is named %r" % sketch.name)
    expected = "Zwei Bretter, Gehrungswinkel " + miter
    check(sketch.description == expected, "the sketch is described as %r, expected %r" % (sketch.description, expected))


def expected_unit(value, offset, boundary, where):
    """What a field's text without blanks gives: single characters, or the whole text as one word,
    sentence and line. Returns (text, start, end)."""
    n = len(value)
    if boundary == pyatspi.TEXT_BOUNDARY_CHAR:
        at = (offset, offset + 1) if offset < n else (n, n)
        if where == "at":
            span = at
        elif where == "before":
            span = (at[0] - 1, at[0]) if at[0] > 0 else (0, 0)
        else:
            span = (at[1], at[1] + 1) if at[1] < n else (n, n)
    else:
        span = {"at": (0, n), "before": (0, 0), "after": (n, n)}[where]
    return (value[span[0]:span[1]], span[0], span[1])


def check_text_queries(window, state):
    for name, field in window.fields.items():
        text = field.queryText()
        value = text_of(field)
        n = len(value)
        check(" " not in value, "%s %s: unexpected blank in %r" % (state, name, value))
        count = timed("characterCount", lambda: text.characterCount)
        check(count == n, "%s %s: %d characters, text %r" % (state, name, count, value))
        calls = {"at": text.getTextAtOffset, "before": text.getTextBeforeOffset, "after": text.getTextAfterOffset}
        for boundary_name, boundary in BOUNDARIES.items():
            for where, call in calls.items():
                for offset in range(0, n + 1):
                    what = "%s %s: getText%sOffset(%d, %s) on %r" % (
                        state, name, where.capitalize(), offset, boundary_name, value)
                    got = tuple(timed(what, call, offset, boundary))
                    want = expected_unit(value, offset, boundary, where)
                    check(got == want, "%s gave %r, expected %r" % (what, got, want))
                # Offsets beyond the text answer at once, with nothing.
                for offset in (n + 1, n + 50, -7):
                    what = "%s %s: getText%sOffset(%d, %s) on %r" % (
                        state, name, where.capitalize(), offset, boundary_name, value)
                    got = tuple(timed(what, call, offset, boundary))
                    check(got[0] == "", "%s gave %r, expected no text" % (what, got))
        for offset in range(0, n + 1):
            for includeDefaults in (True, False):
                what = "%s %s: getAttributeRun(%d) on %r" % (state, name, offset, value)
                attributes, start, end = timed(what, text.getAttributeRun, offset, includeDefaults)
                check((start, end) == (0, n), "%s covers %d..%d, expected 0..%d" % (what, start, end, n))
            what = "%s %s: getAttributes(%d) on %r" % (state, name, offset, value)
            attributes, start, end = timed(what, text.getAttributes, offset)
            check((start, end) == (0, n), "%s covers %d..%d, expected 0..%d" % (what, start, end, n))


def check_result_field_refuses_changes(window):
    field = window.fields["Längendifferenz"]
    before = text_of(field)
    editable = field.queryEditableText()
    timed("setTextContents", editable.setTextContents, "999")
    timed("insertText", editable.insertText, 0, "9", 1)
    timed("deleteText", editable.deleteText, 0, len(before))
    after = text_of(field)
    check(after == before, "the result field took a change from the bus: %r became %r" % (before, after))


def german(value, decimals):
    return ("%.*f" % (decimals, value)).replace(".", ",")


def check_writes_run_the_reaction(window):
    """Text written through the bus, as voice control and on-screen keyboards write it, runs the
    field's reaction as a paste does: the results follow, and the descriptions read them."""
    corners = window.fields["Anzahl der Ecken"].queryEditableText()
    writes = [
        ("the corner count set to 8", corners.setTextContents, ("8",), 8),
        ("1 inserted before the 8", corners.insertText, (0, "1", 1), 18),
        ("the 1 deleted again", corners.deleteText, (0, 1), 8),
        ("the corner count set back to 4", corners.setTextContents, ("4",), 4),
    ]
    frieze = 40
    for what, write, args, count in writes:
        timed(what, write, *args)
        corner = 180 - 360 / count
        miter = corner / 2
        length = frieze / math.tan(math.radians(miter))
        wait_for_texts(window, what, {"Anzahl der Ecken": str(count), "Eckwinkel": german(corner, 1),
                                      "Gehrungswinkel": german(miter, 2), "Längendifferenz": german(length, 1)})
        check_descriptions(window, german(miter, 2))


class Notifications:
    """What the program tells a reader: the text of each of its notifications that becomes
    showing (Qt before 6.8), or of each announcement it makes (the toolkit's own, from Qt 6.8 on),
    in order, read when it arrives, with where the notification lies."""

    def __init__(self, app, pid):
        self.app = app
        self.pid = pid
        self.told = []
        pyatspi.Registry.registerEventListener(self._showing, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(self._announced, "object:announcement")

    def _announced(self, event):
        try:
            if event.source.get_process_id() != self.pid:
                return
            text = str(event.any_data)
            self.told.append(text)
            say("told: %r" % text)
        except Exception as error:
            check(False, "the announcement could not be read: %s" % error)

    def _showing(self, event):
        source = event.source
        try:
            if not event.detail1 or source.getRole() != pyatspi.ROLE_NOTIFICATION \
                    or source.get_process_id() != self.pid:
                return
            text = " ".join(node.name for node in descendants(source) if node.name)
            self.told.append(text)
            say("told: %r" % text)
            self.check_hidden(source)
        except Exception as error:
            check(False, "the notification could not be read: %s" % error)

    @staticmethod
    def check_hidden(notification):
        """Inside a status bar, and neither of them drawn nor taking the focus: a reader's review
        of the screen and the Tab key pass them by."""
        bar = notification.parent
        check(bar is not None and bar.getRole() == pyatspi.ROLE_STATUS_BAR,
              "the notification lies in %s, not in a status bar" % (bar and bar.getRoleName()))
        for node in (notification, bar):
            if node is None:
                continue
            states = node.getState()
            for state in (pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE, pyatspi.STATE_FOCUSABLE):
                check(not states.contains(state), "the %s is %s" % (node.getRoleName(), state))

    def settle(self):
        """The quiet time, then one call to the program: the program answers it in the same
        event loop that tells, over the same connection, so whatever it told before has arrived
        with the answer and is handed to the listener here, however late the program ran."""
        pump(QUIET_SECONDS)
        timed("a call after the quiet time", lambda: self.app.childCount)
        pump(0)

    def mark(self):
        return len(self.told)

    def expect(self, mark, what, text):
        """After mark, the program tells text, once the keys rest, and nothing else."""
        wait_until(30, "notification for %s" % what, lambda: text in self.told[mark:])
        self.settle()
        check(self.told[mark:] == [text], "%s: told %r, expected only %r" % (what, self.told[mark:], text))

    def expect_none(self, mark, what):
        self.settle()
        check(self.told[mark:] == [], "%s: told %r, expected nothing" % (what, self.told[mark:]))


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "40", *names], check=True, timeout=20)


def wait_for_texts(window, what, expected):
    def reached():
        texts = window.texts()
        return all(texts[name] == value for name, value in expected.items())
    wait_until(30, what, reached)
    say("ok: %s: %s" % (what, window.texts()))


def alerts(app):
    return [node for node in (app.getChildAtIndex(i) for i in range(app.childCount))
            if node is not None and node.getRole() == pyatspi.ROLE_ALERT]


def click(node, button):
    """A click with the mouse button in the middle of what node shows on the screen."""
    x, y, width, height = timed("extents", node.queryComponent().getExtents, pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
                    "click", str(button)], check=True, timeout=20)


def put_into_selection(which, text):
    """xclip keeps serving the selection from the background once it has taken it."""
    subprocess.run(["xclip", "-selection", which, "-i"], input=text, text=True, check=True, timeout=20)


def check_told_after_the_window_was_left(app, window, notes, program_window):
    """The results of a change made with the mouse are told after the window was left and no key
    went down in it since: after the error box was closed with the mouse, and after coming back
    from another program."""
    frieze = window.fields["Friesbreite"]
    miter = float(text_of(window.fields["Gehrungswinkel"]).replace(",", "."))

    # A field's context menu lies outside the application's tree; it is found as it shows.
    menus = []

    def menu_shown(event):
        if event.detail1 and event.source.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU):
            menus.append(event.source)
    pyatspi.Registry.registerEventListener(menu_shown, "object:state-changed:showing")

    def paste_item():
        for menu in menus:
            for node in descendants(menu):
                if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name.startswith("Einfügen"):
                    return node
        return None

    # From the miter field on to the frieze width, where "x" gives the error box, closed by a
    # click on its button. Then 25 pasted over the whole text from the field's context menu.
    keys("Tab", "Tab", "x")
    box = wait_until(30, "error box for the frieze width x", lambda: alerts(app))[0]
    buttons = [node for node in descendants(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(len(buttons) == 1, "the error box has %d buttons" % len(buttons))
    click(buttons[0], 1)
    wait_until(30, "error box closed", lambda: not alerts(app))
    wait_until(30, "focus back in the frieze field", lambda: frieze.getState().contains(pyatspi.STATE_FOCUSED))
    timed("setSelection", frieze.queryText().setSelection, 0, 0, len(text_of(frieze)))
    notes.settle()
    mark = notes.mark()
    put_into_selection("clipboard", "25")
    click(frieze, 3)
    click(wait_until(30, "the context menu's Einfügen", paste_item), 1)
    expected = "Längendifferenz " + german(25 / math.tan(math.radians(miter)), 1)
    wait_for_texts(window, "25 pasted from the menu", {"Friesbreite": "25"})
    notes.expect(mark, "a menu paste with the mouse after the error box was closed with the mouse", expected)
    pyatspi.Registry.deregisterEventListener(menu_shown, "object:state-changed:showing")

    # Another program takes the keyboard and gives it back; then a 0 pasted behind the 25 with
    # the middle button.
    other = subprocess.Popen(["xmessage", "-name", "Anderes Programm", "Anderes Programm"])
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Anderes Programm$"],
                               capture_output=True, text=True, timeout=20).stdout.split()
        check(bool(found), "the other program's window did not show")
        if found:
            subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], check=True, timeout=20)
        subprocess.run(["xdotool", "windowactivate", "--sync", program_window], check=True, timeout=20)
    finally:
        other.terminate()
        other.wait(timeout=10)
    wait_until(30, "focus back in the frieze field", lambda: frieze.getState().contains(pyatspi.STATE_FOCUSED))
    notes.settle()
    mark = notes.mark()
    put_into_selection("primary", "0")
    click(frieze, 2)
    expected = "Längendifferenz " + german(250 / math.tan(math.radians(miter)), 1)
    wait_for_texts(window, "0 pasted with the middle button", {"Friesbreite": "250"})
    notes.expect(mark, "a middle-button paste after coming back from another program", expected)

    # Back to the miter field, where the next checks start.
    keys("shift+Tab", "shift+Tab")
    wait_until(30, "focus in the miter field",
               lambda: window.fields["Gehrungswinkel"].getState().contains(pyatspi.STATE_FOCUSED))
    notes.settle()


def check_error_box(app, window, notes):
    """A frieze width that is not a number: the error box is an alert whose message a reader can
    read, and the focus is back in the field when it is closed. Nothing is told meanwhile, nor
    after it: the results did not change."""
    mark = notes.mark()
    # From the miter field on to the frieze field, whose selected text "x" replaces.
    keys("Tab", "Tab", "x")
    box = wait_until(30, "error box", lambda: alerts(app))[0]
    texts = [timed("box text", lambda: node.name) for node in descendants(box)]
    message = "'x' ist kein gültiger Gleitkommawert"
    check(any(message in text for text in texts),
          "the error box reads %r, expected a text with %r" % (texts, message))
    keys("Return")
    wait_until(30, "error box closed", lambda: not alerts(app))
    frieze = window.fields["Friesbreite"]
    wait_until(30, "focus back in the frieze field", lambda: frieze.getState().contains(pyatspi.STATE_FOCUSED))
    say("ok: the error box was an alert reading %r; the focus went back to the frieze field" % message)
    notes.expect_none(mark, "a frieze width that is not a number")

    # With that frieze text a corner count fails too, after it has rewritten both angles: the box
    # again, and when it closes the reader reads the field afresh, with its new results; nothing
    # is told besides.
    mark = notes.mark()
    keys("Tab", "5")
    wait_until(30, "error box for five corners", lambda: alerts(app))
    keys("Return")
    wait_until(30, "error box closed", lambda: not alerts(app))
    corners = window.fields["Anzahl der Ecken"]
    wait_until(30, "focus back in the corner count", lambda: corners.getState().contains(pyatspi.STATE_FOCUSED))
    wait_for_texts(window, "five corners behind the error box", {"Anzahl der Ecken": "5", "Eckwinkel": "108,0"})
    notes.expect_none(mark, "five corners behind the error box")


def main():
    global log_file
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    log_file = open(args.log, "a", encoding="utf-8")
    Atspi.set_timeout(int(CALL_SECONDS * 1000), 15000)

    app = wait_until(60, "Tavrelo on the accessibility bus", lambda: find_application(args.pid))
    # Listening starts once the program is on the bus: it has then subscribed to the registry's
    # word of new listeners, and learns of this one. One that registers while the program sets up
    # its bridge can be missed, and its notifications are then never sent.
    notes = Notifications(app, args.pid)
    wait_until(60, "window in the tree", lambda: app.childCount > 0)
    window = Window(app)
    say("window %r with fields %s" % (window.frame.name, sorted(window.fields)))
    check_tree(window)
    if len(window.fields) != len(FIELDS):
        return 1

    start = {"Anzahl der Ecken": "4", "Eckwinkel": "90,0", "Gehrungswinkel": "45.00",
             "Längendifferenz": "40,0", "Friesbreite": "40,0"}
    wait_for_texts(window, "start values", start)
    check_descriptions(window, "45,00")
    check_text_queries(window, "at the start")
    check_result_field_refuses_changes(window)
    check_writes_run_the_reaction(window)
    notes.settle()

    # The focus starts in the miter field; three Tabs wrap around to the corner count, whose "4"
    # is then selected, and 6 replaces it.
    frame_window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(args.pid),
                                   "--name", "^Tavrelo"], capture_output=True, text=True, timeout=20).stdout.split()
    check(bool(frame_window), "no visible window of the program")
    if frame_window:
        title = subprocess.run(["xdotool", "getwindowname", frame_window[0]], capture_output=True,
                               text=True, timeout=10).stdout.rstrip("\n")
        check(window.frame.name == title,
              "the window's name %r is not its title bar's %r" % (window.frame.name, title))
    if failures:
        return 1
    wait_until(60, "keyboard focus on the window", lambda: subprocess.run(
        ["xdotool", "getactivewindow"], capture_output=True, text=True, timeout=10).stdout.strip() == frame_window[0])
    mark = notes.mark()
    keys("Tab", "Tab", "Tab", "6")
    wait_for_texts(window, "six corners", {"Anzahl der Ecken": "6", "Eckwinkel": "120,0",
                                            "Gehrungswinkel": "60,00", "Längendifferenz": "23,1"})
    notes.expect(mark, "six corners", "Eckwinkel 120,0, Gehrungswinkel 60,00, Längendifferenz 23,1")
    check(window.fields["Anzahl der Ecken"].getState().contains(pyatspi.STATE_FOCUSED),
          "the corner-count field does not have the focus")
    check_descriptions(window, "60,00")
    check_text_queries(window, "for six corners")

    # Emptying the corner count, Backspace in the empty field and the arrow keys change no result.
    mark = notes.mark()
    keys("BackSpace", "BackSpace", "Left", "Right")
    wait_for_texts(window, "emptied corner count", {"Anzahl der Ecken": "", "Längendifferenz": "23,1"})
    notes.expect_none(mark, "Backspace twice and the arrows in the corner count")

    # Three Shift+Tabs back into the miter field; a typed 3 replaces its selected text and puts
    # "-" into the corner count.
    mark = notes.mark()
    keys("shift+Tab", "shift+Tab", "shift+Tab", "3")
    wait_for_texts(window, "typed miter angle", {"Anzahl der Ecken": "-", "Eckwinkel": "6,0",
                                                  "Gehrungswinkel": "3", "Längendifferenz": "763,2"})
    notes.expect(mark, "a typed miter angle", "Eckwinkel 6,0, Längendifferenz 763,2")
    check_descriptions(window, "3,00")
    check_text_queries(window, "after a typed miter angle")
    check_result_field_refuses_changes(window)

    # A fast typist's "120" over the corner angle: the results of 120 are told, once, and not
    # those of 1 or 12 on the way.
    mark = notes.mark()
    keys("shift+Tab")
    subprocess.run(["xdotool", "key", "--delay", "20", "1", "2", "0"], check=True, timeout=20)
    wait_for_texts(window, "corner angle 120", {"Eckwinkel": "120", "Längendifferenz": "23,1"})
    texts = window.texts()
    notes.expect(mark, "a fast 120", "Gehrungswinkel %s, Längendifferenz 23,1" % texts["Gehrungswinkel"])
    # On through the miter field to the result field, where a key changes nothing, and back to
    # the miter field; the releases of the Tabs change nothing either.
    mark = notes.mark()
    keys("Tab", "Tab", "5", "shift+Tab")
    wait_until(30, "focus in the miter field",
               lambda: window.fields["Gehrungswinkel"].getState().contains(pyatspi.STATE_FOCUSED))
    notes.expect_none(mark, "Tabs, and a key in the result field")

    check_told_after_the_window_was_left(app, window, notes, frame_window[0])
    check_error_box(app, window, notes)

    keys("Escape")
    say("slowest call to the program: %.2f s (%s)" % slowest_call)
    say("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
