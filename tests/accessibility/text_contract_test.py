"""Every text query a screen reader can make, at every offset of every box of the running
program, over AT-SPI: each must be answered at once, within the text, and leave the program
answering. Also: no change of name or description reaches the focused box with something
other than its new text.

usage: dbus-run-session -- python3 text_contract_test.py PROGRAM BUS_LAUNCHER"""

import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from session import Failure, Session, run, wait_for  # noqa: E402

BOUNDARIES = [Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.WORD_END,
              Atspi.TextBoundaryType.SENTENCE_START, Atspi.TextBoundaryType.SENTENCE_END,
              Atspi.TextBoundaryType.LINE_START, Atspi.TextBoundaryType.LINE_END]
GRANULARITIES = [Atspi.TextGranularity.CHAR, Atspi.TextGranularity.WORD, Atspi.TextGranularity.SENTENCE,
                 Atspi.TextGranularity.LINE, Atspi.TextGranularity.PARAGRAPH]
# The text queries by boundary are deprecated, but they are what screen readers ask.
warnings.filterwarnings("ignore", category=DeprecationWarning)
SLOW = 1.0  # seconds: an answer that takes longer is no answer for a screen reader


def pump(seconds):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find_program(pid):
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def text_boxes(node, found):
    if node.get_role() == Atspi.Role.TEXT:
        found.append(node)
    for k in range(node.get_child_count()):
        text_boxes(node.get_child_at_index(k), found)
    return found


def timed(what, call):
    start = time.monotonic()
    try:
        result = call()
    except GLib.Error as error:
        # A query the program does not implement may be refused, but at once.
        if "reply" in error.message.lower() or time.monotonic() - start > SLOW:
            raise Failure(f"{what}: no answer ({error.message})") from None
        return None
    if time.monotonic() - start > SLOW:
        raise Failure(f"{what}: answered after {time.monotonic() - start:.1f} s")
    return result


def check_range(what, text, count, piece, start, end):
    if not (0 <= start <= end <= count):
        raise Failure(f"{what}: range {start}-{end} outside 0-{count}")
    if piece != text[start:end]:
        raise Failure(f"{what}: {piece!r} is not the text at {start}-{end}, {text[start:end]!r}")


def check_box(box):
    name = box.get_name()
    count = Atspi.Text.get_character_count(box)
    text = Atspi.Text.get_text(box, 0, -1)
    if len(text) != count:
        raise Failure(f"{name}: {count} characters, but the text is {text!r}")
    for offset in range(-1, count + 2):
        for boundary in BOUNDARIES:
            for query in (Atspi.Text.get_text_at_offset, Atspi.Text.get_text_before_offset,
                          Atspi.Text.get_text_after_offset):
                what = f"{name}: {query.__name__}({offset}, {boundary.value_nick})"
                answer = timed(what, lambda: query(box, offset, boundary))
                if answer is not None:
                    check_range(what, text, count, answer.content, answer.start_offset, answer.end_offset)
        for granularity in GRANULARITIES:
            what = f"{name}: get_string_at_offset({offset}, {granularity.value_nick})"
            answer = timed(what, lambda: Atspi.Text.get_string_at_offset(box, offset, granularity))
            if answer is not None and answer.start_offset != -1:
                check_range(what, text, count, answer.content, answer.start_offset, answer.end_offset)
        what = f"{name}: get_attribute_run({offset})"
        run = timed(what, lambda: Atspi.Text.get_attribute_run(box, offset, False))
        if run is not None and 0 <= offset < count and not (run.start_offset <= offset < run.end_offset):
            raise Failure(f"{what}: run {run.start_offset}-{run.end_offset} does not hold the offset")
        timed(f"{name}: get_character_extents({offset})",
              lambda: Atspi.Text.get_character_extents(box, offset, Atspi.CoordType.SCREEN))
        timed(f"{name}: get_text({offset}, {offset + 2})", lambda: Atspi.Text.get_text(box, offset, offset + 2))


def main(program, bus_launcher):
    with Session(program, screen_reader=False, bus_launcher=bus_launcher) as s:
        Atspi.set_timeout(int(SLOW * 3000), -1)
        app = wait_for("the program on the accessibility bus", lambda: find_program(s.app.pid), timeout=30)

        # Changes of name and description, with whether their source had the focus.
        changes = []

        def on_change(event):
            focused = event.source.get_state_set().contains(Atspi.StateType.FOCUSED)
            changes.append((event.type, event.source.get_name(), focused, event.any_data))

        listener = Atspi.EventListener.new(on_change)
        listener.register("object:property-change:accessible-description")
        listener.register("object:property-change:accessible-name")

        # Texts with words, blanks, a sign and an exponent, and one of a single character; the
        # events are taken in after each step, while its box still has the focus.
        s.focus_window()
        for keys, typed in [((), "-2.5e3 k  Ohm"), (("Tab",), "2"),
                            (("Tab", "space"), None),                  # every box read or written gets a note
                            (("shift+Tab",), "4"),                     # ... and the focused one loses it
                            (("Tab", "Tab", "Tab", "Down", "Tab"), " per   m ")]:  # a unit of the user's
            s.keys(*keys)
            if typed:
                s.type(typed)
            pump(0.5)

        boxes = text_boxes(app, [])
        if len(boxes) != 12:
            raise Failure(f"{len(boxes)} text boxes on the bus, not 12")
        # Characters beyond the 16-bit ones, each one character at one offset, as Python counts.
        beyond = "\U0001F600 2.2 \U0001D707H\U0001F600"
        editable = [box for box in boxes if box.get_state_set().contains(Atspi.StateType.EDITABLE)]
        if not editable or not Atspi.EditableText.set_text_contents(editable[-1], beyond):
            raise Failure("no box takes a text of characters beyond 16 bits")
        pump(0.5)
        if Atspi.Text.get_text(editable[-1], 0, -1) != beyond:
            raise Failure(f"a box set to {beyond!r} holds {Atspi.Text.get_text(editable[-1], 0, -1)!r}")
        for box in boxes:
            check_box(box)
        if app.get_child_count() < 1 or not s.alive():
            raise Failure("the program stopped answering")

        for kind, source, focused, data in changes:
            if focused and not isinstance(data, str):
                raise Failure(f"{kind} of the focused {source!r} carries {data!r}, not its text")
    print("every query answered")


if __name__ == "__main__":
    run(main)
