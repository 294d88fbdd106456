"""Walks the demo program's screens as a screen reader sees them, through the desktop's accessibility bus.

Run by scripts/accessibility-check.sh inside a D-Bus session of its own on an X server of its own: starts the
program, waits until its home screen has settled, presses the card of a device through its accessible action,
waits for the device's screen, and lists every control a user acts on that has no accessible name.
Exit status: 0 when every control is named, 1 when one is not, 2 when the program or a step failed.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi
from gi.repository import GLib

# What a user acts on: each must tell a screen reader what it is.
ACTED_ON = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LINK,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_ENTRY,
}
# Containers without a name of their own add nothing to the outline; their children stand in their place.
SILENT_CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_REDUNDANT_OBJECT}

POLL_SECONDS = 0.5
# The label of the mouse's middle button in either language of the interface.
MIDDLE_BUTTON = {"Middle button", "中键"}
# The Macro tab's button that opens the macro dialog, and the dialog's own way out.
CREATE_MACRO = {"Create macro", "新建宏"}
EXIT_MACRO = {"Exit Macro", "退出宏"}
# A profile row's "more" button, its menu's entry that opens the link dialog, and the dialogs' cancel.
MORE_ACTIONS = ("More ", "更多 ")
LINK_PROGRAMS = {"Link to programs…", "关联程序…"}
CANCEL = {"Cancel", "取消"}


class Node:
    """One object of the tree as it was when walked: the tree may be gone by the time it is reported."""

    def __init__(self, accessible, role, role_name, name, depth, within, selected=False):
        self.accessible = accessible
        self.selected = selected
        self.role = role
        self.role_name = role_name
        self.name = name
        self.depth = depth
        # The named objects around it, outermost first.
        self.within = within

    def label(self):
        return f"{self.role_name} {self.name!r}"


def pump_events():
    # The library keeps its picture of the tree up to date from signals, which arrive through GLib's loop.
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def application_of(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(accessible, depth, within, into):
    """The shown part of the tree, in reading order."""
    try:
        if not accessible.getState().contains(pyatspi.STATE_VISIBLE):
            return
        role = accessible.getRole()
        role_name = accessible.getRoleName()
        name = accessible.name or ""
        selected = accessible.getState().contains(pyatspi.STATE_SELECTED)
        children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except GLib.Error:
        # Gone while we looked: a screen replaced by the next.
        return
    if role in SILENT_CONTAINERS and not name:
        inner = within
    else:
        node = Node(accessible, role, role_name, name, depth, within, selected)
        into.append(node)
        depth += 1
        inner = within + [node.label()]
    for child in children:
        if child is not None:
            walk(child, depth, inner, into)


def snapshot(app):
    pump_events()
    app.clear_cache()
    nodes = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None:
            walk(window, 0, [], nodes)
    return nodes


def settled(app, ready, timeout):
    """The tree once it has stopped changing and `ready` holds for it; None when that takes too long."""
    deadline = time.monotonic() + timeout
    previous = None
    while time.monotonic() < deadline:
        nodes = snapshot(app)
        outline = [(node.depth, node.label()) for node in nodes]
        if outline == previous and ready(nodes):
            return nodes
        previous = outline
        time.sleep(POLL_SECONDS)
    return None


def press(node):
    if node is None:
        return False
    action = node.accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return action.doAction(i)
    return False


def button_named(nodes, names):
    return next((n for n in nodes if n.role == pyatspi.ROLE_PUSH_BUTTON and n.name in names), None)


def report(title, nodes):
    print(f"== {title}")
    for node in nodes:
        print("  " * node.depth + node.label())
    return [node for node in nodes if node.role in ACTED_ON and not node.name.strip()]


def start(program, folder):
    environment = dict(os.environ)
    environment.update(
        {
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
            # The test build carries the sanitizers; what Qt keeps until exit is no finding of ours.
            "ASAN_OPTIONS": "detect_leaks=0",
            # Settings and the single-instance key of its own: a user's program and profiles stay untouched.
            "XDG_DATA_HOME": os.path.join(folder, "data"),
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"),
        }
    )
    os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700)
    with open(os.path.join(folder, "program.log"), "wb") as log:
        return subprocess.Popen([program], env=environment, stdout=log, stderr=subprocess.STDOUT), log.name


def fail(message, log):
    print(f"accessibility check: {message}")
    with open(log, "rb") as lines:
        tail = lines.read().decode(errors="replace").splitlines()[-20:]
    if tail:
        print("the program's last output:\n  " + "\n  ".join(tail))
    return 2


def check(program, card, timeout, folder):
    process, log = start(program, folder)
    try:
        deadline = time.monotonic() + timeout
        app = None
        while app is None and time.monotonic() < deadline and process.poll() is None:
            pump_events()
            app = application_of(process.pid)
            if app is None:
                time.sleep(POLL_SECONDS)
        if app is None:
            return fail("the program never appeared on the accessibility bus", log)

        def card_of(nodes):
            return next((n for n in nodes if n.role == pyatspi.ROLE_PUSH_BUTTON and n.name == card), None)

        home = settled(app, lambda nodes: card_of(nodes) is not None, deadline - time.monotonic())
        if home is None:
            return fail(f"the home screen never showed the card {card!r}", log)
        nameless = report("home screen", home)

        if not press(card_of(home)):
            return fail(f"the card {card!r} took no press", log)
        detail = settled(
            app,
            lambda nodes: any(n.role == pyatspi.ROLE_PAGE_TAB for n in nodes) and card_of(nodes) is None,
            deadline - time.monotonic(),
        )
        if detail is None:
            return fail(f"pressing the card {card!r} never showed the device's screen", log)
        nameless += report(f"detail screen of {card}", detail)

        # A profile row's menu opens the link dialog: its lines, name field and buttons.
        more = next((n for n in detail if n.name.startswith(MORE_ACTIONS)), None)
        if not press(more):
            return fail("no profile row's menu button took a press", log)
        # Qt Quick reports the menu's entries as buttons.
        def link_entry(nodes):
            roles = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PUSH_BUTTON)
            return next((n for n in nodes if n.role in roles and n.name in LINK_PROGRAMS), None)

        menu = settled(app, lambda nodes: link_entry(nodes) is not None, deadline - time.monotonic())
        if menu is None:
            return fail("the profile row's menu never showed its link entry", log)
        if not press(link_entry(menu)):
            return fail("the menu's link entry took no press", log)
        links = settled(
            app,
            lambda nodes: any(n.name.startswith(("Executable or window class", "可执行文件名或窗口类名")) for n in nodes),
            deadline - time.monotonic(),
        )
        if links is None:
            return fail("the link entry never opened the link dialog", log)
        nameless += report("link dialog", links)
        if not press(button_named(links, CANCEL)):
            return fail("the link dialog's cancel took no press", log)

        # A button label opens the key settings panel beside the mouse picture, with four tabs of its own.
        def middle_button(nodes):
            return next((n for n in nodes if n.role == pyatspi.ROLE_PUSH_BUTTON and n.name in MIDDLE_BUTTON), None)

        def tabs(nodes):
            return [n for n in nodes if n.role == pyatspi.ROLE_PAGE_TAB]

        if not press(middle_button(detail)):
            return fail("the middle button's label took no press", log)
        panel = settled(app, lambda nodes: len(tabs(nodes)) >= len(tabs(detail)) + 4, deadline - time.monotonic())
        if panel is None:
            return fail("pressing a button label never showed the key settings panel", log)
        panel_tabs = tabs(panel)[-4:]
        nameless += report(f"key settings panel, tab {panel_tabs[0].name!r}", panel)
        for position in range(1, 4):
            name = panel_tabs[position].name
            if not press(panel_tabs[position]):
                return fail(f"the panel's tab {name!r} took no press", log)
            shown = settled(
                app,
                lambda nodes: any(n.role == pyatspi.ROLE_PAGE_TAB and n.name == name and n.selected for n in nodes),
                deadline - time.monotonic(),
            )
            if shown is None:
                return fail(f"pressing the panel's tab {name!r} never selected it", log)
            nameless += report(f"key settings panel, tab {name!r}", shown)

        # The Macro tab's "Create macro" opens the macro dialog on its name step. The steps after it are taken
        # with Return, which a server without a window manager gives to no window here; the editor's controls
        # are checked by name in the tests instead.
        if not press(button_named(shown, CREATE_MACRO)):
            return fail("the Macro tab's create button took no press", log)
        name_step = settled(app, lambda nodes: button_named(nodes, EXIT_MACRO) is not None, deadline - time.monotonic())
        if name_step is None:
            return fail("pressing the create button never showed the macro dialog", log)
        nameless += report("macro dialog, name step", name_step)

        if nameless:
            print(f"accessibility check: {len(nameless)} control(s) without a name:")
            for node in nameless:
                print("  " + " > ".join(node.within + [node.label()]))
            return 1
        print("accessibility check: every control has a name")
        return 0
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the demo program to start")
    parser.add_argument("--card", default="KRV512QX", help="the device card to open (default: %(default)s)")
    parser.add_argument("--timeout", type=float, default=60, help="seconds for the whole check")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="krv-a11y-") as folder:
        try:
            return check(args.program, args.card, args.timeout, folder)
        except GLib.Error:
            # The bus or the program failed under us: a failed step, not a nameless control.
            traceback.print_exc()
            return 2


if __name__ == "__main__":
    sys.exit(main())
