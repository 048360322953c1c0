#!/usr/bin/python3
"""A screen reader's walk through the picture puzzle, over the AT-SPI bus.

Run inside a private D-Bus session (dbus-run-session) on the test's own X
display. Starts the game given on the command line with Qt's bridge switched
on, opens the puzzle from the menu by the buttons' press actions, checks that
every showing button of the board has a name, moves a piece by pressing two
cells and checks the names after the move. Prints what it did; exits 0 when
everything held, 1 with the reason otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi

DEADLINE_S = 60


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def wait_for(what, find):
    """Polls until find() gives something, up to the deadline."""
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    fail("no " + what)


def game_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name in ("zernita", "Зернита"):
            return app
    return None


def showing_buttons(node, found):
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return found
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            found.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                showing_buttons(child, found)
    except Exception:  # a widget that went away while we walked
        pass
    return found


def button_named(app, test):
    for button in showing_buttons(app, []):
        if test(button.name):
            return button
    return None


def press(button):
    name = button.name
    actions = button.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == "press":
            actions.doAction(i)
            print("pressed «%s»" % name, flush=True)
            return
    fail("«%s» has no press action" % name)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    game = subprocess.Popen([sys.argv[1]], env=env)
    try:
        app = wait_for("game on the accessibility bus", game_app)
        press(wait_for("menu button «Собрать картинку»",
                       lambda: button_named(app, lambda n: n == "Собрать картинку")))
        press(wait_for("choice picture «Собака»",
                       lambda: button_named(app, lambda n: n == "Картинка «Собака»")))
        wait_for("board cells", lambda: button_named(app, lambda n: n.startswith("Ряд 1, место 1: ")))

        buttons = showing_buttons(app, [])
        nameless = [b for b in buttons if not b.name.strip()]
        if nameless:
            fail("%d of %d showing buttons have no name" % (len(nameless), len(buttons)))
        cells = [b for b in buttons if b.name.startswith(("Ряд ", "Запасная ячейка "))]
        print("%d showing buttons, %d of them cells, all named" % (len(buttons), len(cells)), flush=True)
        if len(cells) != 43:
            fail("%d board and spare cells show, not 43" % len(cells))

        # A piece away from home: one at home would be named differently
        # once it stands in a spare cell.
        source = button_named(app, lambda n: n.startswith("Ряд ") and ": кусочек для " in n)
        if source is None:
            fail("no board cell holds a piece away from its place")
        held = source.name
        where, piece = held.split(": ", 1)
        press(source)
        wait_for("the piece in hand in the name",
                 lambda: button_named(app, lambda n: n == held + ", взят"))
        press(wait_for("an empty spare cell", lambda: button_named(app, lambda n: n == "Запасная ячейка 1: пусто")))
        wait_for("the emptied board cell", lambda: button_named(app, lambda n: n == where + ": пусто"))
        wait_for("the piece in the spare cell",
                 lambda: button_named(app, lambda n: n == "Запасная ячейка 1: " + piece))
        print("moved «%s» into the first spare cell" % piece, flush=True)
    finally:
        game.terminate()
        game.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
