#!/usr/bin/python3
"""Reads both windows through the accessibility bus, as a screen reader does.

Usage: dbus-run-session -- python3 screen_reader_test.py SCREEN-READER-WINDOWS

Starts an X server of its own, then the program that shows the main window
with a save loaded, and reads it over AT-SPI: each item list is named by its
row ("Item 2"), its text is the item it shows, its row label is its label,
each count field is named by its row and reads its count, also as
the line at each of its offsets and as one run of text attributes (Orca 43
reads the line run by run as Tab reaches the field), and the word and the
sentence at the end of a list's or field's text are its last ones (Qt's
own answer never comes), and the health slider is named "Health" and reads
the health, and as text its name and the health. A screen reader that
reviews the window line by line (Orca's flat review) reads each row as one
line, "Item 2 Baretta 15": the row label, the item its list shows and the
count stand where it puts them on one line, in that order, and the list's
text lies within the list. Then it opens the chest window
with "Items in chest" and reads its rows on every page, paging with Next
and Previous. An item list opened by its action is told as expanded, and no
longer once it is closed. Prints what is heard for one row of each window.
"""

import os
import subprocess
import sys

from accessibility_session import TIMEOUT, fail, start_x_server, wait_for

pyatspi = None  # imported once the X server runs

# What the program's save holds (ScreenReaderWindows.cpp), in the catalogue's
# names; every other row shows "Empty".
INVENTORY = {1: "Knife", 2: "Baretta", 3: "Clips for Baretta"}
CHEST = {1: "Lighter", 2: "Pumpgun", 10: "Ink Ribbons", 48: "Green Herb"}
INVENTORY_COUNTS = {1: 1, 2: 15, 3: 45}  # every other row's count is 0
CHEST_COUNTS = {1: 1, 2: 7, 10: 2, 48: 1}
# A screen reader's review of the screen puts two texts on one line when
# their boxes overlap from top to bottom and their middles lie no more than
# this many pixels apart (Orca's flat review).
SAME_LINE_PIXELS = 5
PAGES = [1, 9, 17, 25, 33, 41, 33, 25, 17, 9, 1]
HEALTH = 70


def fresh(node):
    # Read what the program says now, not what the bus client kept.
    node.clear_cache()
    return node


def has_role(node, role):
    # By the role's number, as a screen reader tells roles apart. The role's
    # name is not the program's to give: the bus library makes it from the
    # number, and its names change (at-spi2-core 2.56 calls the push button
    # "button").
    return node.getRole() == getattr(pyatspi, "ROLE_" + role)


def descendants(node, role):
    for child in fresh(node):
        if child is None:
            continue
        if has_role(child, role):
            yield child
        # A list's entries belong to its popup; a screen reader reads them
        # only when it opens.
        if not has_role(child, "LIST"):
            yield from descendants(child, role)


def labelled_by(node):
    return [relation.getTarget(i).name
            for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def label_for(node):
    return [relation.getTarget(i).name
            for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
            for i in range(relation.getNTargets())]


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def heard(node):
    """Role, name, text (the value) and labels, as a screen reader gets them."""
    return "%s %r, value %r, labelled by %r" % (node.getRoleName(), node.name, text_of(node),
                                                labelled_by(node))


def by_name(nodes):
    named = {}
    for node in nodes:
        named.setdefault(node.name, node)
    return named


def check_count(window, field, count):
    """The field's text is its count; the line at each offset of it, up to its end, is the whole count,
    and so is the run of text attributes at each of its characters: Orca 43 reads the line as Tab reaches
    the field only as far as the runs go."""
    whole = text_of(field)
    if count is not None and whole != count:
        fail("%s: count field %r reads %r, not its count, %r" % (window.name, field.name, whole, count))
    text = field.queryText()
    for offset in range(len(whole) + 1):
        line = tuple(text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START))
        if line != (whole, 0, len(whole)):
            fail("%s: count field %r, reading %r, gives %r (text, start, end) as the line at offset %d"
                 % (window.name, field.name, whole, line, offset))
        if offset < len(whole):
            attributes, start, end = text.getAttributeRun(offset)
            if (start, end) != (0, len(whole)):
                fail("%s: count field %r, reading %r, gives %d to %d as the run of text attributes at offset %d, "
                     "not the whole text" % (window.name, field.name, whole, start, end, offset))


def check_parts_at_end(window, node):
    """The word and the sentence at the end of the text, as a screen reader asks for them with the cursor
    there, are the last ones: Qt finds none and never answers, and the program hangs."""
    # Named before asking: a program that hangs names nothing.
    named = "%s: %r, reading %r," % (window.name, node.name, text_of(node))
    whole = text_of(node)
    text = node.queryText()
    for boundary in ("WORD_START", "SENTENCE_START"):
        try:
            part, start, end = text.getTextAtOffset(len(whole), getattr(pyatspi, "TEXT_BOUNDARY_" + boundary))
        except Exception as error:
            fail("%s gives no answer for the %s at its end: %s" % (named, boundary, error))
        if whole and (end != len(whole) or not part or part != whole[start:end]):
            fail("%s gives %r (text, start, end) as the %s at its end, not its last one"
                 % (named, (part, start, end), boundary))


def box(extents):
    x, y, width, height = extents
    return x, y, width, height


def on_one_line(first, second):
    top, bottom = max(first[1], second[1]), min(first[1] + first[3], second[1] + second[3])
    middles = abs((first[1] + first[3] / 2) - (second[1] + second[3] / 2))
    return top < bottom and middles <= SAME_LINE_PIXELS


def check_review_line(window, label, item_list, field, line):
    """The row as a review of the screen reads it: the label by its name,
    the list by its text where that text stands, the count field whole."""
    text = item_list.queryText()
    shown = text.getText(0, -1)
    list_box = box(item_list.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    text_box = box(text.getRangeExtents(0, text.characterCount, pyatspi.DESKTOP_COORDS))
    if text_box[2] <= 0 or text_box[3] <= 0:
        fail("%s: list %r gives its text %r no place on the screen: %r" % (window.name, item_list.name, shown, text_box))
    if not (list_box[0] <= text_box[0] and text_box[0] + text_box[2] <= list_box[0] + list_box[2]
            and list_box[1] <= text_box[1] and text_box[1] + text_box[3] <= list_box[1] + list_box[3]):
        fail("%s: list %r places its text at %r, outside the list at %r" %
             (window.name, item_list.name, text_box, list_box))
    zones = [(box(label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)), label.name),
             (text_box, shown),
             (box(field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)), text_of(field))]
    for (first, first_text), (second, second_text) in ((zones[0], zones[1]), (zones[1], zones[2]),
                                                       (zones[0], zones[2])):
        if not on_one_line(first, second):
            fail("%s: %r at %r and %r at %r are read on different lines, not as the line %r" %
                 (window.name, first_text, first, second_text, second, line))
    heard = " ".join(zone_text for _, zone_text in sorted(zones, key=lambda zone: zone[0][0]))
    if heard != line:
        fail("%s: the row is read as %r, not %r" % (window.name, heard, line))


def check_rows(window, slots, items, counts):
    lists = by_name(descendants(window, "COMBO_BOX"))
    fields = by_name(descendants(window, "TEXT"))
    labels = by_name(descendants(window, "LABEL"))
    for slot in slots:
        caption = "Item %d" % slot
        if caption not in lists:
            fail("%s: no item list named %r; lists heard: %r" % (window.name, caption, sorted(lists)))
        item_list = lists[caption]
        shown = items.get(slot, "Empty")
        if text_of(item_list) != shown:
            fail("%s: list %r reads %r, not the item it shows, %r" %
                 (window.name, caption, text_of(item_list), shown))
        if caption not in labelled_by(item_list):
            fail("%s: list %r is labelled by %r, not by its row label" %
                 (window.name, caption, labelled_by(item_list)))
        if caption not in labels or caption not in label_for(labels[caption]):
            fail("%s: no row label %r that labels its list" % (window.name, caption))
        if caption + " count" not in fields:
            fail("%s: no count field named %r; fields heard: %r" %
                 (window.name, caption + " count", sorted(fields)))
        check_count(window, fields[caption + " count"], str(counts.get(slot, 0)))
        check_parts_at_end(window, item_list)
        check_parts_at_end(window, fields[caption + " count"])
        check_review_line(window, labels[caption], item_list, fields[caption + " count"],
                          "%s %s %d" % (caption, shown, counts.get(slot, 0)))
    return lists, fields


def check_health(window):
    sliders = list(descendants(window, "SLIDER"))
    if [slider.name for slider in sliders] != ["Health"]:
        fail("%s: sliders heard %r, not one named 'Health'" % (window.name, [slider.name for slider in sliders]))
    value = sliders[0].queryValue().currentValue
    if value != HEALTH:
        fail("%s: the Health slider reads %r, not the health loaded, %r" % (window.name, value, HEALTH))
    # What a review of the screen reads of it.
    text = text_of(sliders[0])
    if text != "Health %d" % HEALTH:
        fail("%s: the Health slider's text is %r, not its name and the health, %r" %
             (window.name, text, "Health %d" % HEALTH))
    text_box = box(sliders[0].queryText().getRangeExtents(0, len(text), pyatspi.DESKTOP_COORDS))
    slider_box = box(sliders[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    if text_box != slider_box:
        fail("%s: the Health slider places its text at %r, not on the slider at %r" %
             (window.name, text_box, slider_box))
    return sliders[0]


def press(window, caption):
    buttons = by_name(descendants(window, "PUSH_BUTTON"))
    if caption not in buttons:
        fail("%s: no button %r" % (window.name, caption))
    action = buttons[caption].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def check_open_list_is_expanded(window, caption):
    """Opens the list by its action, as a screen reader's user does, and closes it again: it is told
    as expandable throughout, and as expanded exactly while it is open."""
    item_list = by_name(descendants(window, "COMBO_BOX"))[caption]
    action = item_list.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]

    def states():
        return fresh(item_list).getState()

    for opening in (True, False):
        action.doAction(names.index("Press"))
        wait_for("list %r told as %s" % (caption, "expanded" if opening else "no longer expanded"),
                 lambda: True if states().contains(pyatspi.STATE_EXPANDED) == opening else None,
                 lambda: "; its states: %r" % [pyatspi.stateToString(s) for s in states().getStates()])
        if not states().contains(pyatspi.STATE_EXPANDABLE):
            fail("%s: list %r is not told as one that opens" % (window.name, caption))


def main():
    if len(sys.argv) != 2:
        fail("usage: screen_reader_test.py SCREEN-READER-WINDOWS")
    server, display = start_x_server()
    os.environ["DISPLAY"] = display
    program = None
    try:
        global pyatspi
        try:
            import pyatspi
        except ImportError:
            fail("the accessibility bus's bindings are needed (Debian packages python3-pyatspi, at-spi2-core)")
        # The bus is started before the program, so that it finds it.
        desktop = pyatspi.Registry.getDesktop(0)
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen([sys.argv[1]], env=environment, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE)
        if program.stdout.readline().strip() != b"shown":
            fail("the program did not show its window")

        def window(role, caption):
            def find():
                for application in fresh(desktop):
                    if application is None:
                        continue
                    for child in fresh(application):
                        if child is not None and has_role(child, role) and child.name == caption:
                            return child
                return None
            return wait_for("window %r on the accessibility bus" % caption, find)

        main_window = window("FILLER", "Quorvane V2.0 ")
        lists, fields = check_rows(main_window, range(1, 9), INVENTORY, INVENTORY_COUNTS)
        slider = check_health(main_window)
        print("main window, row 2:")
        print("  " + heard(lists["Item 2"]))
        print("  " + heard(fields["Item 2 count"]))
        print("  %s %r, value %r" % (slider.getRoleName(), slider.name, slider.queryValue().currentValue))
        check_open_list_is_expanded(main_window, "Item 2")

        press(main_window, "Items in chest")
        chest = window("DIALOG", "Quorvane V2.0 (Chest)")
        for turn, first_slot in enumerate(PAGES):
            if turn > 0:
                press(chest, "Next" if first_slot > PAGES[turn - 1] else "Previous")
                first = "Item %d" % first_slot
                heard_lists = lambda: sorted(by_name(descendants(chest, "COMBO_BOX")))
                wait_for("list named %r after the page turn" % first,
                         lambda: first if first in heard_lists() else None,
                         lambda: "; lists heard: %r" % heard_lists())
            lists, fields = check_rows(chest, range(first_slot, first_slot + 8), CHEST, CHEST_COUNTS)
            if turn == 1:
                print("chest window, page at slot 9, its second row:")
                print("  " + heard(lists["Item 10"]))
                print("  " + heard(fields["Item 10 count"]))
        print("PASS: both windows, every chest page")
    finally:
        if program is not None:
            program.stdin.close()
            try:
                program.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
