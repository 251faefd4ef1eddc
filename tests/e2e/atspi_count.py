#!/usr/bin/python3
"""Reads the running program over the accessibility bus (AT-SPI), as a screen reader does.

Presses the welcome button, reads the choice window's count from the accessible name of its
counter label, plays one correct answer in a drill (the problem read from its label, the
answer typed through the X server), goes back and reads the count again. Prints what it
read; exits non-zero with a message when something is not as expected.

With --extra-time SECONDS the program was started with that much time for every drill: the
countdown must read one less before the start and count down from there.
"""
import re
import subprocess
import sys
import time

import pyatspi

COUNT_PREFIX = "Aantal gemaakte oefeningen: "
PROBLEM = re.compile(r"^\s*(\d+) ([+-]) (\d+) = [?.]\s*$")  # "4270 + 5120 = ?"
MENU = "KIES OM DE OPTELLING TE OEFENEN"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "rekenregen":
                return app
        time.sleep(0.1)
    fail("the program did not appear on the accessibility bus")


def find(predicate, what, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for accessible in walk(application()):
            try:
                if predicate(accessible):
                    return accessible
            except Exception:  # a window that went away while we looked
                pass
        time.sleep(0.1)
    fail("not found: " + what)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(name):
    return find(lambda a: a.getRoleName() == "dialog" and a.name == name and showing(a), "window " + name)


def child(parent, role, name, what):
    for accessible in walk(parent):
        if accessible.getRoleName() == role and accessible.name == name:
            return accessible
    fail("not found: " + what)


def press(parent, name):
    button = child(parent, "push button", name, "button " + repr(name))
    actions = button.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "press", "click"):
            actions.doAction(i)
            return
    fail("button %r has no press action" % name)


def placed_as_shown(accessible, title):
    """The place the accessibility layer reports is where the X server shows the window."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    info = subprocess.run(["xwininfo", "-name", title], capture_output=True, text=True, check=True).stdout
    shown = [int(re.search(pattern + r":\s+(-?\d+)", info).group(1))
             for pattern in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    told = [box.x, box.y, box.width, box.height]
    if any(abs(a - b) > 1 for a, b in zip(told, shown)):
        fail("%r is told to lie at %s, but is shown at %s" % (title, told, shown))
    print("%r told where it is shown: %s" % (title.strip(), told))


def count_in(choice):
    for accessible in walk(choice):
        if accessible.getRoleName() == "label" and accessible.name.startswith(COUNT_PREFIX):
            return accessible.name
    return None


def countdown_from(drill, seconds):
    """Reads the countdown before the start and once it runs: it starts one below `seconds`."""
    first = str(seconds - 1)
    child(drill, "label", first, "the countdown at " + first)
    print("countdown before the start:", repr(first))


def countdown_runs(seconds):
    label = find(lambda a: a.getRoleName() == "label" and a.name.isdigit() and 60 < int(a.name) < seconds - 1,
                 "the countdown running below %d" % (seconds - 1))
    print("countdown running:", repr(label.name))


def main():
    seconds = int(sys.argv[sys.argv.index("--extra-time") + 1]) if "--extra-time" in sys.argv else None
    welcome = window("Welkom")
    print("role of the welcome window:", welcome.getRoleName())
    placed_as_shown(welcome, "Welkom")
    main_title = " Alle kinderen moeten alle kansen krijgen."
    placed_as_shown(find(lambda a: a.name == main_title and showing(a), "the main window"), main_title)
    press(welcome, "Klik hier en start !")
    choice = window("kies hier")
    name = count_in(choice)
    print("choice window, count label:", repr(name))
    if name != COUNT_PREFIX + "0":
        fail("expected %r, read %r" % (COUNT_PREFIX + "0", name))

    press(choice, "plus")
    menu = window(MENU)
    press(menu, "D + D")
    drill = find(lambda a: a.getRoleName() == "dialog" and showing(a) and a.name not in ("kies hier", MENU),
                 "the exercise window")
    print("exercise window:", repr(drill.name))
    if seconds:
        countdown_from(drill, seconds)
    press(drill, "start")
    if seconds:
        countdown_runs(seconds)
    problem = find(lambda a: a.getRoleName() == "label" and PROBLEM.match(a.name), "the falling problem")
    text = problem.name.strip()
    first, sign, second = PROBLEM.match(text).groups()
    answer = int(first) + int(second) if sign == "+" else int(first) - int(second)
    print("problem read:", repr(text), "answer typed:", answer)
    subprocess.run(["xdotool", "type", "--delay", "60", str(answer)], check=True)
    time.sleep(0.5)
    press(drill, "stop")
    menu = window(MENU)
    press(menu, "Einde")
    choice = window("kies hier")
    end = time.monotonic() + 10
    while count_in(choice) != COUNT_PREFIX + "1" and time.monotonic() < end:
        time.sleep(0.1)
    name = count_in(choice)
    print("choice window after one correct answer, count label:", repr(name))
    if name != COUNT_PREFIX + "1":
        fail("expected %r, read %r" % (COUNT_PREFIX + "1", name))


main()
