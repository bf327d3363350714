#!/usr/bin/env python3
"""Drives the real program on a private virtual X display with a real X mouse and keyboard.

Every part of the window is found as a screen reader finds it: by its role and accessible name in
the accessibility tree (AT-SPI, on a private D-Bus session of the test's own), which proves that
tree as well. Each target's place on the screen comes from the same tree; xdotool moves the X
pointer there and presses the buttons and keys. The program is judged by what can be read from
outside: the texts of its entries and of the result area (AT-SPI's Text interface), the focus, the
backup file byte for byte, whether the process lives and its exit status.

Usage: drive.py session|hidpi|small|cropbox PROGRAM WMDELETE PICTURE-DIR
  session  edit, check, save, close by the window manager's message, restart, restore, quit by menu
  hidpi    at scale factor 2 the window is whole: every part inside it, the last button working
  small    at 640 x 480 the wheel scrolls the panels, over the drop-down too, and brings the last
           button into sight; Ctrl+Tab and Ctrl+Shift+Tab leave the result area as X sends them
  cropbox  the crop box under a real pointer: the wheel over it, a press that a failed check
           refuses, a click that opens the list and a pick from it, a long press on its arrow

Exits 0 on success, 1 on a failure, 77 when a tool it needs is missing (ctest counts it skipped;
under CI, CI=true, a missing tool is a failure). A failing test leaves a picture of the screen and
the accessibility tree as it then stood in PICTURE-DIR, named by test and step.

Every wait is for a condition (the display, the window in the tree, a text, a focus, a file's
bytes, the process's end) with a deadline long enough for a machine busy with other builds; a run
that meets the condition early goes on at once.
"""

import datetime
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

START_SECONDS = 120  # a cold start on a busy machine builds the font cache
STEP_SECONDS = 60
POLL_SECONDS = 0.05
SKIPPED = 77

BACKUP_NAME = "Ostrevanbackdata.txt"
PRIVATE_BUS = "OSTREVAN_E2E_PRIVATE_BUS"

# The eleven inputs by the names a screen reader reads, the fourteen buttons and the five menu
# entries, as the window opens with no backup file.
ENTRIES = ["耕地面积(亩)", "速效氮N(㎎/㎏)", "速效磷P(㎎/㎏)", "速效钾K(㎎/㎏)", "交换性钙(cmol/㎏)",
           "有机质((g/㎏))", "pH", "花生播种日期", "花生品种", "水稻品种", "花生生育天数"]
BUTTONS = ["选地整地", "品种选择", "轮作模式", "种植规格", "种子用量", "种子处理", "播种技术",
           "施肥技术", "除草技术", "生长调控", "水分管理", "病虫防治", "及时收获", "茎叶利用"]
MENU_ENTRIES = ["生长发育时期", "营养特点", "帮助", "关于", "退出"]
AREA = "耕地面积(亩)"
CALCIUM = "交换性钙(cmol/㎏)"
CROP = "轮作作物"
CROP_LIST = "轮作作物列表"
RESULT = "查询结果"
PANELS_ACROSS = "参数与按钮区水平滚动条"  # the scroll bars of the panels' holder
PANELS_DOWN = "参数与按钮区垂直滚动条"

# What the result area shows after each action: a passage of the answer.
FERTILISER_BAND_B = "应施用25 ㎏优等品钙镁磷肥"  # calcium above 3.0 and up to 4.0
VARIETY_CHOICE = "选用通过国家登记、适宜当地种植的花生品种。"
SEED_TREATMENT = "剥壳：播种前1 d～3 d剥壳"
STEMS_AND_LEAVES = "茎叶还田：将摘果后的茎叶均匀撒铺于田面"
NUTRITION = "花生所需的营养元素及来源"


def crop_notice(crop):
    return "花生与" + crop + "轮作"


# The line every save writes, as it stands in the file; only the area, the calcium, the year of
# the sowing date and the crop change in these tests.
BACKUP_TEMPLATE = (
    '{"\\u9762\\u79ef": "@AREA@", "\\u6709\\u6548\\u6c2e": "93", '
    '"\\u6709\\u6548\\u78f7": "23", "\\u6709\\u6548\\u94be": "132", '
    '"\\u4ea4\\u6362\\u6027\\u9499": "@CA@", "\\u6709\\u673a\\u8d28": "30.42", "pH": "6.0", '
    '"\\u64ad\\u79cd\\u65e5\\u671f": "@YEAR@-03-01", "\\u82b1\\u751f\\u54c1\\u79cd": "Dunmar 12", '
    '"\\u8f6e\\u4f5c\\u4f5c\\u7269": "@CROP@", "\\u8f6e\\u4f5c\\u54c1\\u79cd": "Selvane"}')
RICE = "\\u6c34\\u7a3b"
MAIZE = "\\u7389\\u7c73"
SOYBEAN = "\\u5927\\u8c46"
SESAME = "\\u829d\\u9ebb"


def backup_line(area, calcium, crop):
    """The saved line; the year is the local calendar's, as the program's."""
    return (BACKUP_TEMPLATE.replace("@AREA@", area).replace("@CA@", calcium)
            .replace("@YEAR@", str(datetime.date.today().year)).replace("@CROP@", crop)
            .encode("ascii"))


class Failure(Exception):
    pass


# ------------------------------------------------------------------ tools and the private bus

def missing_tools(wmdelete):
    missing = [tool for tool in ("Xvfb", "xdotool", "dbus-run-session", "import")
               if shutil.which(tool) is None]
    # The session bus starts the accessibility bus on demand, through this service.
    if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
        missing.append("the accessibility bus (at-spi2-core)")
    try:
        import pyatspi  # noqa: F401  (only whether it loads)
    except ImportError:
        missing.append("pyatspi for " + sys.executable + " (python3-pyatspi)")
    if not wmdelete or not os.access(wmdelete, os.X_OK):
        missing.append("the close-message helper (X11 development files missing at configure)")
    return missing


def outer(argv):
    """Checks the tools, then runs the test again inside a D-Bus session of its own, whose
    accessibility bus no other program shares; the session ends with the test."""
    test, _, wmdelete, _ = argv
    missing = missing_tools(wmdelete)
    if missing:
        if os.environ.get("CI") == "true":
            print(f"FAIL [{test}]: missing {', '.join(missing)} (scripts/setup.sh --tests "
                  "installs them)", file=sys.stderr)
            return 1
        print(f"SKIPPED: missing {', '.join(missing)} (scripts/setup.sh --tests installs them)",
              file=sys.stderr)
        return SKIPPED
    scratch = tempfile.mkdtemp(prefix="ostrevan-e2e-")
    try:
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env[PRIVATE_BUS] = scratch
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS"):
            env.pop(name, None)
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                               *argv], env=env, check=False).returncode
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


# ------------------------------------------------------------------ the display

class Display:
    """A virtual X server of the test's own: it picks a free display number itself and is
    reached only through the abstract socket that goes with it; it never resets between
    clients."""

    def __init__(self, scratch, screen):
        self.log_path = os.path.join(scratch, "xvfb.log")
        read_end, write_end = os.pipe()
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                 "-nolisten", "unix", "-noreset"],
                pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_SECONDS
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                self.fail(f"named no display within {START_SECONDS} s")
            chunk = os.read(read_end, 16)
            if not chunk:
                self.fail("ended before it named its display")
            number += chunk
        os.close(read_end)
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        while subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                             check=False).returncode != 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.fail(f"display {os.environ['DISPLAY']} answered no client")
            time.sleep(POLL_SECONDS)

    def fail(self, why):
        self.stop()
        with open(self.log_path, errors="replace") as log:
            raise Failure(f"Xvfb {why}; its log:\n{log.read()[-2000:]}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


# ------------------------------------------------------------------ the accessibility tree

def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def describe(node, depth=0):
    """The tree as a screen reader sees it, one part a line: role, name, extents, states."""
    import pyatspi
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        place = f" {box.width}x{box.height}+{box.x}+{box.y}"
    except NotImplementedError:
        place = ""
    states = node.getState()
    marks = "".join(mark for state, mark in ((pyatspi.STATE_FOCUSED, " focused"),
                                             (pyatspi.STATE_SHOWING, " showing"))
                    if states.contains(state))
    lines = [f"{'  ' * depth}{node.getRoleName()} {node.name!r}{place}{marks}"]
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            lines.append(describe(child, depth + 1))
    return "\n".join(lines)


class Box:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def inside(self, other):
        return (self.x >= other.x and self.y >= other.y and self.right <= other.right
                and self.bottom <= other.bottom)

    def overlap(self, other):
        """The part both boxes cover, or None."""
        x, y = max(self.x, other.x), max(self.y, other.y)
        right, bottom = min(self.right, other.right), min(self.bottom, other.bottom)
        return Box(x, y, right - x, bottom - y) if right > x and bottom > y else None

    def __str__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


# ------------------------------------------------------------------ the test run

class Run:
    def __init__(self, test, program, wmdelete, picture_dir, scratch):
        self.test, self.program, self.wmdelete = test, program, wmdelete
        self.picture_dir, self.scratch = picture_dir, scratch
        self.work = os.path.join(scratch, "work")  # the program's working folder: starts empty
        os.mkdir(self.work)
        self.backup = os.path.join(self.work, BACKUP_NAME)
        self.step = "setup"
        self.display = None
        self.app = None  # the program's process
        self.tree = None  # its application in the accessibility tree
        self.window = None  # its X window id
        self.window_size = None  # as X gives it: 1200x600
        self.scale = 1.0  # X pixels per unit of the tree's extents
        self.env = {}

    # ---------------------------------------------------------------- failing

    def fail(self, message):
        raise Failure(message)

    def keep_evidence(self):
        """On a failure: a picture of the screen and the tree as they stand."""
        os.makedirs(self.picture_dir, exist_ok=True)
        stem = os.path.join(self.picture_dir, f"{self.test}-failed-{self.step}")
        if self.display is not None:
            # The window stands at the origin; its pop-ups (the crop list) lie inside its size.
            crop = ["-crop", f"{self.window_size}+0+0", "+repage"] if self.window_size else []
            subprocess.run(["import", "-window", "root", *crop, stem + ".png"],
                           capture_output=True, check=False, timeout=STEP_SECONDS)
        if self.tree is not None:
            from gi.repository import Atspi
            Atspi.set_timeout(2000, 2000)  # a hung program leaves its tree unread, and soon
            try:
                with open(stem + "-tree.txt", "w") as out:
                    out.write(describe(self.tree) + "\n")
            except Exception as error:  # the program may have ended
                print(f"(no accessibility tree: {error})", file=sys.stderr)
        log = os.path.join(self.scratch, "program.log")
        if os.path.exists(log) and os.path.getsize(log):
            with open(log, errors="replace") as text:
                print("program output:\n" + text.read()[-3000:], file=sys.stderr)
        print(f"the screen and the accessibility tree: {stem}.png, {stem}-tree.txt",
              file=sys.stderr)

    def wait_for(self, condition, what, seconds=STEP_SECONDS):
        """Polls the condition until it returns something true, and returns that."""
        deadline = time.monotonic() + seconds
        while True:
            self.expect_running()
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                self.fail(f"{what} within {seconds} s")
            time.sleep(POLL_SECONDS)

    # ---------------------------------------------------------------- the process

    def expect_running(self):
        if self.app is not None and self.app.poll() is not None:
            status, self.app = self.app.returncode, None
            self.fail(f"the program ended unexpectedly with status {status}")

    def start_program(self, size="1200x600"):
        import pyatspi
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   **self.env)
        with open(os.path.join(self.scratch, "program.log"), "ab") as log:
            self.app = subprocess.Popen([self.program], cwd=self.work, env=env, stdout=log,
                                        stderr=subprocess.STDOUT)

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                node = desktop.getChildAtIndex(index)
                try:
                    if node is not None and node.get_process_id() == self.app.pid:
                        return node
                except Exception:  # an application that has just left the bus
                    continue
            return None

        self.tree = self.wait_for(application, "the program did not join the accessibility bus",
                                  START_SECONDS)

        def window():
            found = subprocess.run(
                ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.app.pid),
                 "--name", "^Ostrevan$"], capture_output=True, text=True, check=False)
            ids = found.stdout.split()
            return ids[0] if len(ids) == 1 else None

        self.window = self.wait_for(window, "no window titled Ostrevan was shown", START_SECONDS)
        # No window manager places or focuses the window: it stands at the origin, and the
        # keyboard focus is given to it directly.
        geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in geometry.split())
        if (values["X"], values["Y"]) != ("0", "0"):
            self.fail(f"the window stands at {values['X']},{values['Y']}, not at the origin")
        self.window_size = f"{values['WIDTH']}x{values['HEIGHT']}"
        if self.window_size != size:
            self.fail(f"the window is {values['WIDTH']}x{values['HEIGHT']}, not {size}")
        self.xdotool("windowfocus", "--sync", self.window)
        frame = self.find(pyatspi.ROLE_FRAME, "Ostrevan")
        box = self.extents(frame, scaled=False)
        # Qt's bridge gives extents in the window's scaled pixels; X input takes the screen's.
        self.scale = int(values["WIDTH"]) / box.width

    def expect_exit(self, wanted=0):
        deadline = time.monotonic() + STEP_SECONDS
        while self.app.poll() is None:
            if time.monotonic() > deadline:
                self.fail(f"the program still runs {STEP_SECONDS} s after being closed")
            time.sleep(POLL_SECONDS)
        status, self.app, self.tree = self.app.returncode, None, None
        if status != wanted:
            self.fail(f"exit status {status}, expected {wanted}")

    def close_by_window_manager(self):
        result = subprocess.run([self.wmdelete, self.window], capture_output=True, text=True,
                                check=False)
        if result.returncode != 0:
            self.fail("the close message could not be sent: " + result.stderr.strip())
        self.expect_exit(0)

    # ---------------------------------------------------------------- the tree

    def find_all(self, role, name=None, within=None):
        within = within or self.tree
        within.clear_cache()  # what the program changed since the last look
        return [node for node in walk(within)
                if node.getRole() == role and (name is None or node.name == name)]

    def find(self, role, name, within=None):
        """The one part of that role and name; none or several fail, saying what is there."""
        from gi.repository import Atspi
        found = self.find_all(role, name, within)
        if len(found) != 1:
            names = [node.name for node in self.find_all(role, None, within)]
            kind = Atspi.role_get_name(role)
            self.fail(f"found {len(found)} {kind} named {name!r}; the {kind} parts are named "
                      f"{names}")
        return found[0]

    def entry(self, name):
        import pyatspi
        return self.find(pyatspi.ROLE_TEXT, name)

    def button(self, name):
        import pyatspi
        return self.find(pyatspi.ROLE_PUSH_BUTTON, name)

    def menu_entry(self, name):
        import pyatspi
        return self.find(pyatspi.ROLE_MENU_ITEM, name)

    def extents(self, node, scaled=True):
        import pyatspi
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        factor = self.scale if scaled else 1
        return Box(round(box.x * factor), round(box.y * factor), round(box.width * factor),
                   round(box.height * factor))

    @staticmethod
    def text_of(node):
        node.clear_cache()
        return node.queryText().getText(0, -1)

    @staticmethod
    def has_state(node, state):
        node.clear_cache()
        return node.getState().contains(state)

    def expect_result(self, passage):
        """Waits until the result area shows the passage, read through its text interface."""
        import pyatspi
        area = self.find(pyatspi.ROLE_TEXT, RESULT)
        self.wait_for(lambda: passage in self.text_of(area),
                      f"the result area did not show {passage!r} (it shows "
                      f"{self.text_of(area)[:80]!r})")

    def expect_text(self, name, wanted):
        entry = self.entry(name)
        self.wait_for(lambda: self.text_of(entry) == wanted,
                      f"the entry {name} did not show {wanted!r} (it shows "
                      f"{self.text_of(entry)!r})")

    def expect_focus(self, node, what):
        """Waits until the part of the node's role and name (or of the role and name given as a
        pair) holds the keyboard focus, looked up afresh each time, as a screen reader follows the
        focus: an entry that a failed check gives the focus back to comes back as a new
        accessible object."""
        import pyatspi
        role, name = node if isinstance(node, tuple) else (node.getRole(), node.name)
        self.wait_for(lambda: any(self.has_state(part, pyatspi.STATE_FOCUSED)
                                  for part in self.find_all(role, name)),
                      f"{what} did not take the keyboard focus")

    # ---------------------------------------------------------------- X input

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], capture_output=True, text=True,
                                timeout=STEP_SECONDS, check=False)
        if result.returncode != 0:
            self.fail(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def point_at(self, x, y):
        self.expect_running()
        # A move with --sync waits for the pointer to move, so it is left out where it stands.
        if self.xdotool("getmouselocation").startswith(f"x:{x} y:{y} "):
            return
        self.xdotool("mousemove", "--sync", str(x), str(y))

    def point_at_centre(self, node, across=0.5):
        """Moves the pointer onto the part: its middle, or as far across it as asked."""
        box = self.extents(node)
        if box.width <= 0 or box.height <= 0:
            self.fail(f"{node.getRoleName()} {node.name!r} has no extents on the screen ({box})")
        x, y = box.x + int(box.width * across), box.y + box.height // 2
        width, height = (int(side) for side in self.window_size.split("x"))
        if not (0 <= x < width and 0 <= y < height):  # the press would land outside the window
            self.fail(f"{node.getRoleName()} {node.name!r} at {box}, outside the window")
        self.point_at(x, y)

    def click(self, node, across=0.5):
        self.point_at_centre(node, across)
        self.xdotool("click", "1")

    def keys(self, *names):
        self.expect_running()
        self.xdotool("key", "--delay", "20", *names)

    def type_text(self, text):
        self.expect_running()
        self.xdotool("type", "--delay", "20", text)

    def replace_text(self, name, text):
        """A click into the entry, all its text selected, and the new text typed over it."""
        entry = self.entry(name)
        self.click(entry)
        self.expect_focus(entry, f"the entry {name}")
        self.keys("ctrl+a")
        self.type_text(text)
        self.expect_text(name, text)

    # ---------------------------------------------------------------- the backup file

    def saved_bytes(self):
        try:
            with open(self.backup, "rb") as file:
                return file.read()
        except FileNotFoundError:
            return None

    def expect_backup(self, wanted):
        """Waits until the backup file holds exactly the wanted bytes."""
        deadline = time.monotonic() + STEP_SECONDS
        while self.saved_bytes() != wanted:
            self.expect_running()
            if time.monotonic() > deadline:
                self.fail(f"the backup file does not hold the expected line\n"
                          f"expected: {wanted!r}\nfound:    {self.saved_bytes()!r}")
            time.sleep(POLL_SECONDS)

    def expect_backup_now(self, wanted):
        found = self.saved_bytes()
        if found != wanted:
            self.fail(f"the backup file changed\nexpected: {wanted!r}\nfound:    {found!r}")

    def expect_empty_work_folder(self):
        content = os.listdir(self.work)
        if content:
            self.fail(f"the working folder is not empty: {content}")

    def expect_no_result(self, passage):
        """The result area does not show the passage yet, so that its showing is a change."""
        import pyatspi
        shown = self.text_of(self.find(pyatspi.ROLE_TEXT, RESULT))
        if passage in shown:
            self.fail(f"the result area shows {passage!r} already, before the action")

    def save_by(self, button, passage, line):
        """A click on a topic button: its answer shows and the inputs are saved."""
        self.expect_no_result(passage)
        self.click(self.button(button))
        self.expect_backup(line)
        self.expect_result(passage)


# ------------------------------------------------------------------ the tests

def test_session(run):
    import pyatspi
    run.step = "start"
    run.start_program()
    run.expect_empty_work_folder()  # reading a missing file creates none

    # The tree as a screen reader meets it: every input, button and menu entry once, by the name
    # a sighted user reads, and inside the window.
    run.step = "tree"
    window = run.extents(run.find(pyatspi.ROLE_FRAME, "Ostrevan"))
    parts = ([run.entry(name) for name in ENTRIES] + [run.button(name) for name in BUTTONS]
             + [run.menu_entry(name) for name in MENU_ENTRIES]
             + [run.find(pyatspi.ROLE_COMBO_BOX, CROP), run.find(pyatspi.ROLE_MENU_BAR, "菜单栏"),
                run.find(pyatspi.ROLE_TEXT, RESULT)])
    for part in parts:
        box = run.extents(part)
        if not box.inside(window) or box.width <= 0 or box.height <= 0:
            run.fail(f"{part.getRoleName()} {part.name!r} at {box}, not inside the window {window}")
    run.expect_result("欢迎使用")

    # Typed by a real keyboard into entries clicked by a real mouse; leaving the calcium entry
    # for the area runs its check, which passes.
    run.step = "edit-calcium-and-area"
    run.replace_text(CALCIUM, "3.5")
    run.replace_text(AREA, "abc")

    # A click on a button leaves the focus in the area, so abc is saved unchecked; the calcium
    # reached the fertiliser's rule.
    run.step = "fertiliser-button"
    run.save_by("施肥技术", FERTILISER_BAND_B, backup_line("abc", "3.5", RICE))

    # Leaving the area by Tab runs its check, which empties it and keeps the focus there.
    run.step = "leave-area"
    area = run.entry(AREA)
    run.expect_focus(area, "the area after the button's click")
    run.keys("Tab")
    run.expect_text(AREA, "")
    run.expect_focus((pyatspi.ROLE_TEXT, AREA), "the area after its failed check")
    saved = backup_line("", "3.5", RICE)
    run.save_by("品种选择", VARIETY_CHOICE, saved)

    # The window manager's close: the program ends with status 0 and writes nothing at exit.
    run.step = "close-control"
    run.close_by_window_manager()
    run.expect_backup_now(saved)

    # The restore reads the file at start; a save afterwards writes back what stands in the
    # entries. The file is set aside first, so that only that save can bring it back.
    run.step = "restart"
    run.start_program()
    run.expect_text(AREA, "")
    run.expect_text(CALCIUM, "3.5")
    os.rename(run.backup, os.path.join(run.scratch, "saved-before"))
    run.save_by("施肥技术", FERTILISER_BAND_B, saved)

    run.step = "quit-menu"
    run.click(run.menu_entry("退出"))
    run.expect_exit(0)
    run.expect_backup_now(saved)


def test_hidpi(run):
    """Fonts in points and widths in characters scale with the screen: at factor 2 the window is
    twice as large, every part stands inside it, and the last button acts on a click."""
    import pyatspi
    run.env["QT_SCALE_FACTOR"] = "2"
    run.step = "start"
    run.start_program(size="2400x1200")
    run.step = "whole"
    window = Box(0, 0, 2400, 1200)
    parts = ([run.entry(name) for name in ENTRIES] + [run.button(name) for name in BUTTONS]
             + [run.menu_entry(name) for name in MENU_ENTRIES]
             + [run.find(pyatspi.ROLE_COMBO_BOX, CROP), run.find(pyatspi.ROLE_TEXT, RESULT)])
    for part in parts:
        box = run.extents(part)
        if not box.inside(window) or box.width <= 0 or box.height <= 0:
            run.fail(f"{part.getRoleName()} {part.name!r} at {box}, not inside the window {window}")
    run.step = "last-button"
    run.save_by("茎叶利用", STEMS_AND_LEAVES, backup_line("50", "2.0", RICE))
    run.step = "close-control"
    run.close_by_window_manager()


def test_small(run):
    """A window snapped to half of a small screen: 640 x 480. The panels do not fit; the wheel
    scrolls them, over the drop-down too, where it has no focus. Turned sideways and down, it
    brings the last button, 茎叶利用, wholly into sight, as high as in the full window, and a
    click on it shows its topic and saves. In the result area,
    Ctrl+Shift+Tab then goes back to that button and Ctrl+Tab on to the first entry, as X sends
    those keys."""
    import pyatspi
    run.step = "start"
    run.start_program()
    full = run.extents(run.button("茎叶利用"))

    run.step = "resize"
    run.xdotool("windowsize", "--sync", run.window, "640", "480")
    run.window_size = "640x480"

    # Over the panels, just left of their vertical scroll bar, where the parts of the last column
    # stand; the drop-down, which the wheel would turn, lies further left.
    run.step = "scroll"

    def shown(name):
        bar = run.find(pyatspi.ROLE_SCROLL_BAR, name)
        return run.wait_for(lambda: (lambda box: box if box.height > 0 else None)(
            run.extents(bar)), f"the scroll bar {name} did not show")

    down, across = shown(PANELS_DOWN), shown(PANELS_ACROSS)
    # The part of the panels in sight: left of the one scroll bar, above the other.
    in_sight = Box(across.x, down.y, down.x - across.x, across.y - down.y)

    # A notch over the drop-down, which has no focus, scrolls the panels as anywhere else on
    # them: the crop and the result area stay as they are.
    run.step = "wheel-over-crop"
    crop = run.find(pyatspi.ROLE_COMBO_BOX, CROP)
    shown_part = run.extents(crop).overlap(in_sight)
    if shown_part is None:
        run.fail(f"the drop-down at {run.extents(crop)} is not in sight {in_sight}")
    run.point_at(shown_part.x + shown_part.width // 2, shown_part.y + shown_part.height // 2)
    before = run.extents(crop)
    run.xdotool("click", "5")
    run.wait_for(lambda: run.extents(crop).y < before.y,
                 f"the panels did not scroll under the wheel (the drop-down stays at {before})")
    run.expect_text(CROP, "水稻")
    run.expect_result("欢迎使用")

    run.step = "scroll"
    run.point_at(down.x - 20, down.y + 20)
    run.xdotool("click", "--repeat", "12", "--delay", "20", "7")
    run.xdotool("click", "--repeat", "12", "--delay", "20", "5")
    last = run.button("茎叶利用")
    box = run.wait_for(lambda: (lambda b: b if b.inside(in_sight) else None)(run.extents(last)),
                       f"the button 茎叶利用 did not come wholly into sight {in_sight} (it stands "
                       f"at {run.extents(last)})")
    # The panels keep their height; their width follows the window's down to what they need.
    if box.height != full.height:
        run.fail(f"the last button is {box.height} pixels high, in the full window {full.height}")

    run.step = "last-button"
    run.save_by("茎叶利用", STEMS_AND_LEAVES, backup_line("50", "2.0", RICE))

    # From the result area, Ctrl+Shift+Tab goes back to 茎叶利用, which Space presses: its topic
    # replaces the nutrition text.
    run.step = "ctrl-shift-tab"
    run.click(run.menu_entry("营养特点"))
    run.expect_result(NUTRITION)
    area = run.find(pyatspi.ROLE_TEXT, RESULT)
    run.click(area)
    run.expect_focus(area, "the result area")
    run.keys("ctrl+shift+Tab")
    run.expect_focus(last, "the button 茎叶利用")
    run.keys("space")
    run.expect_result(STEMS_AND_LEAVES)

    # Ctrl+Tab goes on to the first entry, which takes what is typed next; the nutrition text
    # saves it.
    # Away from the last click, which a click at its place right after would make a double-click.
    run.step = "ctrl-tab"
    run.click(area, across=0.25)
    run.expect_focus(area, "the result area")
    run.keys("ctrl+Tab")
    run.expect_focus(run.entry(AREA), "the first entry")
    run.type_text("12")
    run.expect_text(AREA, "12")
    run.click(run.menu_entry("营养特点"))
    run.expect_backup(backup_line("12", "2.0", RICE))
    run.step = "close-control"
    run.close_by_window_manager()


def test_cropbox(run):
    """The crop box as a new user meets it with a real mouse."""
    import pyatspi
    run.step = "start"
    run.start_program()
    box = run.find(pyatspi.ROLE_COMBO_BOX, CROP)
    name = run.find(pyatspi.ROLE_TEXT, CROP, within=box)  # the crop's name in the box
    crop_list = run.find(pyatspi.ROLE_LIST, CROP_LIST)
    calcium = run.entry(CALCIUM)

    def list_open():
        return run.has_state(crop_list, pyatspi.STATE_SHOWING)

    def pick(crop):
        run.wait_for(list_open, "the crop list did not open")
        run.expect_no_result(crop_notice(crop))
        run.click(run.find(pyatspi.ROLE_LIST_ITEM, crop, within=crop_list))
        run.expect_result(crop_notice(crop))
        run.wait_for(lambda: not list_open(), "the crop list did not close after the pick")
        run.expect_text(CROP, crop)

    # A notch of the wheel over the box, the pointer moved there without a click, picks the next
    # crop; the calcium entry keeps the focus and zz, which its check would empty.
    run.step = "wheel-over-crop"
    run.replace_text(CALCIUM, "zz")
    run.point_at_centre(name)
    run.expect_no_result(crop_notice("玉米"))
    run.xdotool("click", "5")
    run.expect_result(crop_notice("玉米"))
    run.expect_text(CROP, "玉米")
    run.expect_focus(calcium, "the calcium entry")
    run.expect_text(CALCIUM, "zz")
    run.expect_empty_work_folder()  # a pick saves nothing
    run.type_text("9")
    run.save_by("品种选择", VARIETY_CHOICE, backup_line("50", "zz9", MAIZE))

    # A press on the name leaves the calcium entry, whose check fails: the focus goes back there,
    # the list stays closed and the keys go on to the entry.
    run.step = "failed-check"
    run.click(name)
    run.expect_text(CALCIUM, "")
    run.expect_focus((pyatspi.ROLE_TEXT, CALCIUM), "the calcium entry after its failed check")
    if list_open():
        run.fail("the crop list opened although the check of the entry left failed")
    run.type_text("4")
    run.save_by("种子处理", SEED_TREATMENT, backup_line("50", "4", MAIZE))

    # A click on the name opens the list, which stays open when the button comes up; a click on
    # 大豆 picks it: the notice shows, nothing is saved.
    run.step = "click-on-name"
    run.click(name)
    pick("大豆")
    run.expect_backup_now(backup_line("50", "4", MAIZE))
    run.save_by("品种选择", VARIETY_CHOICE, backup_line("50", "4", SOYBEAN))

    # A press on the arrow (the box's part right of its name) held past a double-click leaves the
    # list open when the button comes up.
    run.step = "long-press-on-arrow"
    whole, text = run.extents(box), run.extents(name)
    run.point_at((text.right + whole.right) // 2, whole.y + whole.height // 2)
    run.xdotool("mousedown", "1")
    run.wait_for(list_open, "the crop list did not open on the press")
    time.sleep(0.6)  # the hold itself (Qt's double-click interval: 400 ms), not a wait
    run.xdotool("mouseup", "1")
    pick("芝麻")
    run.save_by("品种选择", VARIETY_CHOICE, backup_line("50", "4", SESAME))

    run.step = "close-control"
    run.close_by_window_manager()


TESTS = {"session": test_session, "hidpi": test_hidpi, "small": test_small,
         "cropbox": test_cropbox}


def inner(argv):
    test, program, wmdelete, picture_dir = argv
    scratch = os.environ[PRIVATE_BUS]
    run = Run(test, os.path.abspath(program), os.path.abspath(wmdelete),
              os.path.abspath(picture_dir), scratch)
    os.makedirs(picture_dir, exist_ok=True)
    for old in os.listdir(picture_dir):
        if old.startswith(test + "-failed-"):
            os.remove(os.path.join(picture_dir, old))
    try:
        run.display = Display(scratch, "2560x1440x24")
        import pyatspi  # noqa: F401  (loads the client library that Atspi below names)
        from gi.repository import Atspi
        # An answer of the program's may take longer than AT-SPI's default 0.8 s on a busy
        # machine; a program that hangs still fails the step, later.
        Atspi.set_timeout(STEP_SECONDS * 1000, START_SECONDS * 1000)
        TESTS[test](run)
    except Exception as failure:  # a Failure, or an error of the tools on the way
        what = str(failure) if isinstance(failure, Failure) else repr(failure)
        print(f"FAIL [{test}/{run.step}]: {what}", file=sys.stderr)
        run.keep_evidence()
        return 1
    finally:
        if run.app is not None and run.app.poll() is None:
            run.app.kill()
            run.app.wait()
        if run.display is not None:
            run.display.stop()
    print(f"PASS [{test}]")
    return 0


def main():
    argv = sys.argv[1:]
    if len(argv) != 4 or argv[0] not in TESTS:
        print(__doc__, file=sys.stderr)
        return 2
    return inner(argv) if os.environ.get(PRIVATE_BUS) else outer(argv)


if __name__ == "__main__":
    sys.exit(main())
