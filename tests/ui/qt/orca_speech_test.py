#!/usr/bin/python3
"""What Orca, the screen reader, speaks as a player walks both windows with the keyboard.

Usage: dbus-run-session -- python3 orca_speech_test.py PROGRAM SPEECH-LOG

Starts an X server of its own, Orca with settings of its own and no sound
(it writes what it would speak into its debug log, read here as it grows),
and the program itself: first without a window manager, where its window
must be active and told at start all the same, then again with a window
manager (openbox). Then it goes through the
program as a player does, with Tab, Shift+Tab, the arrow keys, Space, Enter
and Escape, and after each key waits for what Orca must say: the Load
dialog, the rejection of a file that is no save, a save loaded, the health
slider by name and value and moved, each row's item list by its row with
the item it shows, opened and closed, an item chosen, each count field by
its row with its whole count as Tab reaches it, the chest window's rows on
its first, second and last pages and its page turns both ways, the About box, the Save question with its
text and buttons; and, reached with Orca's flat review, a button that
cannot be used yet and a row that cannot be used. A control that Orca names
twice in one step fails too, and so does an arrow key on an item list whose
item Orca says late, or an item of three quick presses it leaves out. What
Orca spoke is kept in SPEECH-LOG; what it spoke at each step, the walk's
keys, the words heard and the longest wait for speech after a key are
printed at its end and written at the end of SPEECH-LOG, in lines that
begin with "WALK".

Orca runs in a process namespace of its own, beside any other Orca of the
same user, which it would refuse to start beside; the set-up starts such a
process to show it.
"""

import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import time
import tty

from accessibility_session import fail, start_x_server, stop, wait_for

STEP_TIMEOUT = 15  # seconds for Orca to say what a key brings
# An arrow key on an item list is heard at once: Orca once took 5 to 6 s on
# a list never opened. A bound well above the 0.3 s it takes now.
ARROW_WAIT = 2
QUICK_PRESSES = 0.4  # seconds between presses of a player walking a list
TYPING_DELAY_MS = 60  # between typed characters

# The save, made here: Chris (six rows in use, rows 7 and 8 unavailable),
# health 70, saving number 3, and a few items in the inventory and chest.
SAVE_SIZE = 2690
HEALTH, SAVE_NUMBER = 70, 3
INVENTORY = {0: (2, 15), 1: (1, 1), 2: (11, 45)}  # row: (item code, count)
CHEST = {1: (48, 1), 2: (3, 7), 10: (47, 2), 48: (68, 1)}  # slot: (item code, count)


def make_save(path):
    save = bytearray((offset ^ (offset >> 8)) & 0xFF for offset in range(SAVE_SIZE))
    save[0:4] = bytes([0x53, 0x43, 0x13, 0x01])
    save[542] = HEALTH
    save[552] = SAVE_NUMBER
    save[555] = 0  # Chris
    for slot in range(1, 49):
        item, count = CHEST.get(slot, (0, 0))
        save[706 + 2 * slot], save[707 + 2 * slot] = item, count
    for row in range(8):
        item, count = INVENTORY.get(row, (0, 0))
        save[804 + 2 * row], save[805 + 2 * row] = item, count
    with open(path, "wb") as file:
        file.write(save)


class Speech:
    """Orca's debug log, written into a terminal so that Orca writes it line by line."""

    # The text, then on the same line what Orca adds: a voice, its settings
    # (in brackets for what flat review reads of the screen).
    PATTERN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?[ \t]*(?:\[[^\n]*\])?[ \t]*(?:\{[^\n]*\})?[ \t]*\n",
                         re.DOTALL)

    def __init__(self, log_path):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.log_path = log_path
        self.log = open(log_path, "wb")
        # A process of its own drains the terminal into the file, so that
        # Orca never waits on this one.
        self.copier = subprocess.Popen(["cat"], stdin=self.master, stdout=self.log)
        self.mark = 0

    def terminal(self):
        return os.ttyname(self.slave)

    def lines(self):
        with open(self.log_path, "rb") as file:
            text = file.read().decode("utf-8", "replace")
        return [" ".join(found.split()) for found in self.PATTERN.findall(text)]

    def since_mark(self):
        return self.lines()[self.mark:]

    def set_mark(self):
        self.mark = len(self.lines())

    def close(self):
        os.close(self.slave)
        stop(self.copier, 5)
        os.close(self.master)
        self.log.close()


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


# Counted as the walk goes: the keys pressed, the words heard, and the
# longest wait for the speech a key brings.
walked = {"keys": 0, "words": 0, "longest wait": (0.0, ""), "steps": []}


def step(speech, what, keys, expected, typed=None, once=(), within=None, apart=0):
    """Presses the keys (and types the text), then waits until Orca has said
    every expected text, each a fragment of one line or a tuple of fragments
    of which one must be heard. The texts in once must be heard no more than
    once. With within, all must be heard that many seconds after the keys at
    the latest, counted from the last key. Keys are pressed apart by so many
    seconds. Returns the lines heard."""
    speech.set_mark()
    for index, key in enumerate(keys):
        if index:
            time.sleep(apart)
        xdotool("key", key)
    if typed:
        # Typed as a quick typist types: at twice that speed Orca falls
        # behind on a path's keys and drops what the program tells meanwhile.
        xdotool("type", "--delay", str(TYPING_DELAY_MS), typed.rstrip("\n\t"))
        if typed[-1] in "\n\t":
            xdotool("key", "Return" if typed[-1] == "\n" else "Tab")
    pressed = time.monotonic()

    def missing(lines):
        heard = "\n".join(lines)
        return [text for text in expected
                if not any(choice in heard for choice in (text if isinstance(text, tuple) else (text,)))]

    lines = wait_for("speech for %s: %r" % (what, missing(speech.since_mark())),
                     lambda: speech.since_mark() if not missing(speech.since_mark()) else None,
                     lambda: "; Orca said %r" % speech.since_mark(), timeout=STEP_TIMEOUT)
    waited = time.monotonic() - pressed
    if within is not None and waited > within:
        fail("%s: Orca said %r only %.1f s after the keys, later than %s s" % (what, lines, waited, within))
    # What the same key brings after the last text looked for.
    time.sleep(0.3)
    lines = speech.since_mark()
    for text in once:
        count = sum(line.count(text) for line in lines)
        if count > 1:
            fail("%s: Orca said %r %d times: %r" % (what, text, count, lines))
    walked["keys"] += len(keys) + len(typed or "")
    walked["words"] += sum(len(line.split()) for line in lines)
    if (keys or typed) and expected and waited > walked["longest wait"][0]:
        walked["longest wait"] = (waited, what)
    walked["steps"].append("%-44s %4.1f s  %s" % (what, waited, " | ".join(lines)))
    print(walked["steps"][-1])
    return lines


def walk_summary():
    return ("the whole walk: %d keys, %d words heard; the longest wait for speech after a key %.1f s (%s)"
            % (walked["keys"], walked["words"], walked["longest wait"][0], walked["longest wait"][1]))


# Role words as Orca speaks them; later Orcas say "button" for "push button".
BUTTON = ("push button", "button")


def button(caption):
    return tuple(caption + " " + role for role in BUTTON)


def count_field(caption, count):
    """A count field as Tab reaches it, with its whole count, selected: both Orcas say the count
    right after the field's name (Orca 43 also says it once before)."""
    return "%s count text.\n%s selected" % (caption, count)


def own_processes():
    """The command that runs a program in a process namespace of its own.

    Orca refuses to start while another process named orca runs for the same
    user anywhere on the machine (it asks pgrep), and --replace would stop
    the player's own screen reader. In a namespace of its own, Orca sees only
    its own processes and leaves the other Orca alone; as a user, the
    namespace needs a user namespace of its own too, in which the user
    keeps its own id (the session bus checks it)."""
    command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        command[1:1] = ["--user", "--map-current-user"]
    tried = subprocess.run(command + ["true"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if tried.returncode == 0:
        return command
    said = tried.stdout.decode(errors="replace").strip()
    if os.geteuid() == 0:
        # In a chroot "/" is no mount point, so unshare cannot make the new
        # namespace's mounts private, which --mount-proc asks first. Only the
        # new /proc needs to be: it is made private before the namespace's
        # own proc is mounted on it, so that nothing reaches the mounts
        # outside.
        inner = ["unshare", "--pid", "--fork", "--kill-child", "--mount", "--propagation", "unchanged", "sh", "-c",
                 'mount --make-rprivate /proc && mount -t proc proc /proc && exec "$@"', "sh"]
        retried = subprocess.run(inner + ["true"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if retried.returncode == 0:
            return inner
        said += "; then %s said %r" % (" ".join(inner[:8]), retried.stdout.decode(errors="replace").strip())
    fail("cannot start Orca in a process namespace of its own, and it would refuse to start beside "
         "another Orca of this user: %s said %r" % (" ".join(command), said))


def start_other_orca(work):
    """A process named orca of this user, as the player's own Orca is."""
    folder = os.path.join(work, "other")
    os.mkdir(folder)
    shutil.copy(shutil.which("sleep"), os.path.join(folder, "orca"))
    other = subprocess.Popen([os.path.join(folder, "orca"), "600"])
    wait_for("other orca", lambda: True if subprocess.run(["pgrep", "-u", str(os.geteuid()), "-x", "orca"],
                                                          stdout=subprocess.DEVNULL).returncode == 0 else None)
    return other


def read_text(path):
    with open(path, "rb") as file:
        return file.read().decode("utf-8", "replace").strip()


def review_lines(speech, window, lines):
    """Reads the window from its top line by line with Orca's flat review,
    as a player finds what it shows: each line must be heard as it stands in
    lines, the row label, the item its list shows and the count in one
    line, and the health slider by its name and value."""
    for index, line in enumerate(lines):
        keys = ["Insert+KP_Home"] if index == 0 else ["KP_Page_Up"]
        heard = step(speech, "review %s, line %d" % (window, index + 1), keys, [line])
        if line not in heard:
            fail("review %s, line %d: Orca read %r, not the line %r" % (window, index + 1, heard, line))


def walk(speech, save_path, not_a_save):
    step(speech, "start", [], ["Quorvane V2.0", button("Load")])
    # Nothing loaded: Orca tells a disabled button as grayed as flat review
    # reaches it.
    step(speech, "review the item after Load", ["KP_Right"], ["Maximize"])
    step(speech, "review Maximize", ["Insert+KP_Begin"], [tuple(text + " grayed" for text in button("Maximize"))])

    # A file that is no save, and the message that rejects it.
    step(speech, "Load", ["space"], ["Open Resident Evil Savegame", "File name"])
    step(speech, "a file that is no save", [], ["That not seemed like a Resident Evil Savegame !", button("OK")],
         typed=not_a_save + "\n")
    step(speech, "the message closed", ["space"], [button("Load")], once=["Load"])

    # The save.
    step(speech, "Load again", ["space"], ["Open Resident Evil Savegame", "File name"])
    # The save loaded is told as About tells it.
    step(speech, "a save chosen", [], [button("Load"), "Loaded Game of : Chris - Saving No. %d" % SAVE_NUMBER],
         typed=save_path + "\n", once=button("Load"))
    review_lines(speech, "the main window",
                 ["Health %d" % HEALTH, "Danger Caution Fine", "Item 1 Baretta 15", "Item 2 Knife 1",
                  "Item 3 Clips for Baretta 45"] + ["Item %d Empty 0" % row for row in range(4, 9)]
                 + ["Load Maximize Undo Save About", "Items in chest"])

    step(speech, "Tab to the slider", ["Tab"], ["Health slider", str(HEALTH)], once=["Health slider"])
    step(speech, "slider moved", ["Right"], [str(HEALTH + 1)])

    step(speech, "Tab to row 1", ["Tab"], ["Item 1 combo box", "Baretta"], once=["Item 1"])
    # Orca 43 tells the open list by its entries; Orca 48 tells the entry
    # that the open list puts the focus on, the item chosen.
    step(speech, "row 1 opened", ["alt+Down"], [("expanded", "List with 76 items", "Baretta")])
    step(speech, "row 1 closed", ["Escape"], ["Item 1 combo box"])
    # An item chosen with the arrow keys, heard as chosen and when the list
    # is reached again.
    step(speech, "Down", ["Down"], ["Pumpgun"], once=["Pumpgun"])
    step(speech, "Tab to row 1's count", ["Tab"], [count_field("Item 1", 15)], once=["Item 1 count"])
    step(speech, "back to row 1", ["shift+Tab"], ["Item 1 combo box", "Pumpgun"], once=["Item 1"])
    step(speech, "Tab to row 1's count again", ["Tab"], [count_field("Item 1", 15)], once=["Item 1 count"])
    step(speech, "a count typed, Tab to row 2", ["ctrl+a"], ["Item 2 combo box", "Knife"], typed="99\t",
         once=["Item 2"])
    step(speech, "back to row 1's count", ["shift+Tab"], [count_field("Item 1", 99)])
    # A count over the top, held to it as the field is left, and told so.
    step(speech, "a count over the top, Tab to row 2", ["ctrl+a"], ["Item 1 count held to 127", "Item 2 combo box"],
         typed="200\t", once=["held to 127", "Item 2"])
    step(speech, "back to row 1's count held", ["shift+Tab"], [count_field("Item 1", 127)], once=["Item 1 count"])
    step(speech, "Tab to row 2 again", ["Tab"], ["Item 2 combo box", "Knife"], once=["Item 2"])
    # Three quick presses on a list never opened, as a player walks a list:
    # each item is heard, at once.
    step(speech, "three quick Downs", ["Down"] * 3, ["Baretta", "Pumpgun", "Colt Python (DUM DUM)"],
         once=["Baretta", "Pumpgun", "Colt Python (DUM DUM)"], within=ARROW_WAIT, apart=QUICK_PRESSES)
    step(speech, "three quick Ups", ["Up"] * 3, ["Pumpgun", "Baretta", "Knife"],
         once=["Pumpgun", "Baretta", "Knife"], within=ARROW_WAIT, apart=QUICK_PRESSES)
    step(speech, "Tab to row 3", ["Tab"], ["Item 3 combo box", "Clips for Baretta"], once=["Item 3"])
    step(speech, "Tab to row 3's count", ["Tab"], [count_field("Item 3", 45)], once=["Item 3 count"])
    for row in (4, 5, 6):
        step(speech, "Tab to row %d" % row, ["Tab"], ["Item %d combo box" % row, "Empty"], once=["Item %d" % row])
    # Rows 7 and 8 take no focus; a player finds them with Orca's flat
    # review, which reads the window line by line, and hears each of their
    # controls told as unavailable.
    step(speech, "review the next line", ["KP_Page_Up"], ["Item 7 Empty 0"])
    # Past the caption's two words to the list.
    step(speech, "review row 7's list", ["KP_Right", "KP_Right", "Insert+KP_Begin"],
         ["Item 7 combo box", "Empty", "Unavailable"], once=["Item 7 combo box"])
    step(speech, "review the item after row 7's list", ["KP_Right"], ["0"])
    step(speech, "review row 7's count", ["Insert+KP_Begin"], ["Item 7 count text", "Unavailable"], once=["Item 7 count"])
    step(speech, "Tab past rows 7 and 8", ["Tab"], [button("Items in chest")], once=["Items in chest"])

    # The chest window: its first page, a page turn, its last page.
    step(speech, "Items in chest", ["space"], ["Quorvane V2.0 (Chest)"])
    review_lines(speech, "the chest window", ["Item 1 Lighter 1", "Item 2 Pumpgun 7"]
                 + ["Item %d Empty 0" % slot for slot in range(3, 9)] + ["Previous Next"])
    step(speech, "Tab to chest row 2", ["Tab"], ["Item 2 combo box", "Pumpgun"], once=["Item 2"])
    step(speech, "Up", ["Up"], ["Baretta"], once=["Baretta"], within=ARROW_WAIT)
    step(speech, "Down", ["Down"], ["Pumpgun"], once=["Pumpgun"], within=ARROW_WAIT)
    step(speech, "Tab to chest row 2's count", ["Tab"], [count_field("Item 2", 7)], once=["Item 2 count"])
    # From the count field, which lies in the window, into the frame
    # "Items" inside the frame "Chest": Orca 43 tells each frame entered, by
    # its own caption; Orca 48 tells only the row. Neither is told twice.
    # A count of 0 typed first, held to 1 as the field is left, and told so.
    step(speech, "a count of 0, Tab to chest row 3", ["ctrl+a"], ["Item 3 combo box", "Empty", "Item 2 count held to 1"],
         typed="0\t", once=["Item 3", "Chest panel", "Items panel", "held to 1"])
    for slot in range(4, 9):
        step(speech, "Tab to chest row %d" % slot, ["Tab"], ["Item %d combo box" % slot, "Empty"],
             once=["Item %d" % slot])
    step(speech, "Tab past Previous", ["Tab"], [button("Next"), "Items 1 to 8"], once=["Next"])
    # The page turn itself is heard on Debian 13 (Orca 48 speaks the button's
    # new description), not on Debian 12: Qt 6.4 sends the change without
    # its text, and Orca 43 cannot speak it.
    step(speech, "Next", ["space"], [])
    step(speech, "Tab to the second page's row 1", ["Tab"], ["Item 9 combo box", "Empty"], once=["Item 9"])
    step(speech, "Tab to its row 2", ["Tab"], ["Item 10 combo box", "Ink Ribbons"], once=["Item 10"])
    step(speech, "Tab to its row 2's count", ["Tab"], [count_field("Item 10", 2)], once=["Item 10 count"])
    step(speech, "Tab on past Previous to Next", ["Tab"] * 8, [button("Next"), "Items 9 to 16"])
    # Four turns at once bring more events than Orca 48 takes in, and it may
    # tell Previous by the page it last heard of; so only the button here.
    step(speech, "Next to the last page", ["space"] * 4, [button("Previous")])
    step(speech, "back to the last row", ["shift+Tab"], ["Item 48 combo box", "Green Herb"], once=["Item 48"])
    # A turn back, heard by the rows of the page before; the turn itself
    # only on Debian 13, as above.
    step(speech, "Tab to Previous", ["Tab"], [button("Previous")], once=["Previous"])
    step(speech, "Previous", ["space"], [])
    step(speech, "back to the row before", ["shift+Tab"], ["Item 40 combo box", "Empty"], once=["Item 40"])
    # Back in the main window on the button that opened the chest (Orca 43
    # names the window first, Orca 48 only the button).
    step(speech, "Escape", ["Escape"], [button("Items in chest")], once=["Items in chest"])

    # The buttons, the About box and the Save question.
    step(speech, "Tab to Maximize", ["Tab"], [button("Maximize")], once=["Maximize"])
    step(speech, "Maximize", ["space"], ["Maximize: health and counts at their top"], once=["Maximize:"])
    step(speech, "Tab to Undo", ["Tab"], [button("Undo")], once=["Undo"])
    step(speech, "Undo", ["space"], ["Undo: health, inventory and chest as loaded"], once=["Undo:"])
    step(speech, "Tab to About", ["Tab"], [button("About")], once=["About"])
    step(speech, "About", ["space"], ["About", "Loaded Game of : Chris - Saving No. %d" % SAVE_NUMBER, button("OK")])
    step(speech, "About closed", ["space"], [button("About")])
    step(speech, "Tab to Save", ["Tab"], [button("Save")], once=["Save"])
    step(speech, "Save", ["space"], ["Save...", save_path, button("OK")], once=[save_path])
    step(speech, "Tab to Cancel", ["Tab"], [button("Cancel")], once=["Cancel"])
    step(speech, "Cancel", ["space"], [button("Save")])
    # A Save that is written, and one that fails: the save made read-only, as
    # a player marks it. The program refuses it whoever runs it.
    step(speech, "Save again", ["space"], ["Save...", save_path, button("OK")], once=[save_path])
    step(speech, "OK", ["space"], [button("Save"), "Saved " + save_path], once=["Saved " + save_path])
    os.chmod(save_path, 0o444)
    step(speech, "Save the read-only save", ["space"], ["Save...", save_path, button("OK")], once=[save_path])
    step(speech, "OK, and the Save fails", ["space"],
         ["Could not save %s: Permission denied" % save_path, button("OK")])
    step(speech, "the failure closed", ["space"], [button("Save")])



def main():
    if len(sys.argv) != 3:
        fail("usage: orca_speech_test.py PROGRAM SPEECH-LOG")
    program_path, speech_log = sys.argv[1], sys.argv[2]
    for tool, package in (("orca", "orca"), ("openbox", "openbox"), ("xdotool", "xdotool"), ("xprop", "x11-utils"),
                          ("unshare", "util-linux")):
        if not shutil.which(tool):
            fail("%s is needed (Debian package %s)" % (tool, package))

    work = tempfile.mkdtemp(prefix="quorvane-orca-")
    server, display = start_x_server()
    os.environ["DISPLAY"] = display
    window_manager = orca = other_orca = program = speech = None
    try:
        speech = Speech(speech_log)
        # Orca's settings of its own, and no sound: the speech server it would
        # start is refused, and Orca writes what it would say into its log.
        # Keys are not echoed: their names would stand between what the
        # program makes Orca say.
        environment = dict(os.environ, HOME=work, SPEECHD_CMD="/bin/false",
                           SPEECHD_ADDRESS="unix_socket:" + os.path.join(work, "no-speech"))
        # The player's own Orca, or any process named orca of the same user,
        # stands beside the test's: the test must leave it alone.
        other_orca = start_other_orca(work)
        orca_output_path = os.path.join(work, "orca-output")
        # On a busy machine Orca at times ends at once, without an answer from
        # the accessibility bus it has just had started: it is started again.
        for attempt in range(3):
            with open(orca_output_path, "wb") as orca_output:
                orca = subprocess.Popen(own_processes() + ["orca", "--user-prefs=" + os.path.join(work, "orca"),
                                                           "--disable=key-echo", "--debug-file=" + speech.terminal()],
                                        env=environment, stdout=orca_output, stderr=subprocess.STDOUT)
            on = wait_for("Orca on", lambda: "on" if any("Screen reader on" in line for line in speech.lines())
                          else "ended" if orca.poll() is not None else None,
                          lambda: "; Orca said %r; Orca printed %r" % (speech.lines(), read_text(orca_output_path)))
            if on == "on":
                break
            print("Orca ended as it started (%r); started again" % read_text(orca_output_path)[-300:])
        else:
            fail("Orca ended three times as it started; it printed %r" % read_text(orca_output_path))
        if other_orca.poll() is not None:
            fail("the other process named orca ended as the test's Orca started")

        save_path = os.path.join(work, "Savedat1.dat")
        make_save(save_path)
        not_a_save = os.path.join(work, "Savedat2.dat")
        with open(not_a_save, "wb") as file:
            file.write(bytes(100))
        def start_program():
            return subprocess.Popen([program_path], cwd=work, env=dict(os.environ, HOME=work, QT_QPA_PLATFORM="xcb"),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # Without a window manager no window is given the focus: the program's
        # own window must be active and told at start all the same.
        program = start_program()
        step(speech, "start without a window manager", [], ["Quorvane V2.0", button("Load")])
        stop(program, 5)
        window_manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        # The window manager is there once it names its own window on the root.
        wait_for("window manager", lambda: True if "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL).stdout.decode() else None)
        program = start_program()
        walk(speech, save_path, not_a_save)
        if program.poll() is not None:
            fail("the program ended during the walk")
        walked["done"] = True
        print(walk_summary())
        print("PASS: what Orca speaks, as kept in %s" % speech_log)
    finally:
        stop(program, 5)
        stop(orca, 5)
        stop(other_orca, 5)
        if speech is not None:
            speech.close()
            # What was heard at each step, and the counts, where a run's log
            # keeps them.
            with open(speech_log, "a", encoding="utf-8") as log:
                for line in walked["steps"]:
                    log.write("WALK STEP: %s\n" % line)
                if walked["steps"]:
                    log.write("WALK: %s%s\n" % (walk_summary(), "" if walked.get("done") else "; cut short"))
        stop(window_manager, 5)
        stop(server, 5)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
