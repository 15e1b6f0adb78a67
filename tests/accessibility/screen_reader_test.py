"""The program with the screen reader a blind user has, driven by keyboard alone: what Orca
says for the window, the values, two calculations, a failure and two changes of element type.

The program's own texts (names, values, notes, announcements, the failure message) must be
heard exactly. Orca's own words differ between its releases: the role it names ("button" or
"push button", a dialog's role or none), whether a notification's role comes first, and whether
an utterance ends with a full stop. Those alone may vary. The walks between the controls and
an announcement are heard word for word, as each release says them, and nothing else with them
but Orca's echo of the keys. Orca 51 also keeps what it learnt of
an object for up to 2 s, events or not: a box whose note has just changed is visited again only
after that, as a user would.

usage: dbus-run-session -- python3 screen_reader_test.py PROGRAM TITLE BUS_LAUNCHER"""

from session import Failure, Session, in_own_processes, run


def words(*forms):
    """Orca's forms of one utterance: each as it stands, or ended with a full stop."""
    return [variant for form in forms for variant in (form, form + ".")]


def control(name, role):
    """A control as Orca presents it: its name, then Orca's word for its role."""
    roles = {"button": ["button", "push button"], "text": ["text"], "dialog": ["dialog", None]}[role]
    return words(*(f"{name} {word}" if word else name for word in roles))


def value(text):
    """A box's value as Orca presents it on coming to the box: whole, then selected, in one
    utterance or two."""
    return words(text, f"{text} selected")


def announcement(text):
    """An announcement of the program's: its text whole, after the role of the notice that
    carries it where Qt has no announcements of its own."""
    return [text, f"notification {text}"]


Y1 = "Y 1 in {}, arm from terminal 1 to the centre"

# Orca's echo of the keys the walks press, which it says before what the key brought about.
ECHOES = ("tab", "left shift", "space")

# What Orca 43, 48 and 51 say on each walk, word for word. A release between two of these says
# what the older one says.
WALKS = {
    "Tab into a value box": {
        43: ["Y Network panel.", "Y 1 in Ohms, arm from terminal 1 to the centre text.", "1.000 selected."],
        48: ["Y Network panel", "Y 1 in Ohms, arm from terminal 1 to the centre text.", "1.000 selected."],
        51: ["Y Network panel", "Y 1 in Ohms, arm from terminal 1 to the centre text", "1.000 selected"],
    },
    "typing over the selected value": {
        43: ["Selection deleted."],
        48: ["Text unselected."],
        51: ["Text unselected."],
    },
    "Tab from a box to a button": {
        43: ["Delta Network panel.", "Calculate Delta push button."],
        48: ["Delta Network panel", "Calculate Delta button."],
        51: ["Delta Network panel", "Calculate Delta button"],
    },
    "Shift+Tab from a button to a box": {
        43: ["Y Network panel.", "Y 1 in Ohms, arm from terminal 1 to the centre text.", "2 selected."],
        48: ["Y Network panel", "Y 1 in Ohms, arm from terminal 1 to the centre text.", "2 selected."],
        51: ["Y Network panel", "Y 1 in Ohms, arm from terminal 1 to the centre text", "2 selected"],
    },
    "an announcement": {
        43: ["notification New delta values: Delta 1 is 5.000 Ohms, Delta 2 is 2.500 Ohms, Delta 3 is 5.000 Ohms."],
        48: ["New delta values: Delta 1 is 5.000 Ohms, Delta 2 is 2.500 Ohms, Delta 3 is 5.000 Ohms."],
        51: ["New delta values: Delta 1 is 5.000 Ohms, Delta 2 is 2.500 Ohms, Delta 3 is 5.000 Ohms."],
    },
    "Tab from an option button into a unit box": {
        43: ["Delta Network panel.", "Delta 1 unit text.", "pF selected."],
        48: ["Delta Network panel", "Delta 1 unit text.", "pF selected."],
        51: ["Delta Network panel", "Delta 1 unit text", "pF selected"],
    },
    "Tab into the next unit box": {
        43: ["Delta 2 unit text.", "pF selected."],
        48: ["Delta 2 unit text.", "pF selected."],
        51: ["Delta 2 unit text", "pF selected"],
    },
    "Shift+Tab back into a unit box": {
        43: ["Delta 1 unit text.", "k Ohm selected."],
        48: ["Delta 1 unit text.", "k Ohm selected."],
        51: ["Delta 1 unit text", "k Ohm selected"],
    },
}


def walk(s, name, *keys, typed=None):
    """Presses the keys, or types the text, and hears the walk as the running Orca says it."""
    said = WALKS[name]
    s.hush()
    release = max((r for r in said if r <= s.release), default=min(said))
    if typed is None:
        s.keys(*keys)
        s.hear(said[release], echoes=ECHOES)
    else:
        s.type(typed)
        s.hear(said[release], echoes=ECHOES + tuple(typed))


def back_to_y1(s, unit, shown):
    """From an option button, back through both calculate buttons to Y 1, with the number it
    holds and the note the last calculation left on it."""
    for stop in ("Calculate Y", "Calculate Delta"):
        s.keys("shift+Tab")
        s.expect(*control(stop, "button"))
    s.keys("shift+Tab")
    s.expect(*control(Y1.format(unit), "text"))
    s.expect(*value(shown))
    s.expect(f"Read as {shown} by the last calculation.")


def main(program, title, bus_launcher):
    with Session(program, screen_reader=True, bus_launcher=bus_launcher) as s:
        s.release = s.screen_reader_release()
        s.focus_window()
        # The window is a dialog, and the first value is heard whole with its unit.
        s.expect(*control(title, "dialog"))
        s.expect(*control("Delta 1 in Ohms, between terminals 1 and 3", "text"))
        s.expect(*value("3.000"))

        # A box is heard once as the focus comes to it, and a value of one character is heard.
        # Leaving a box says nothing of its selection.
        walk(s, "Tab into a value box", "Tab")
        walk(s, "typing over the selected value", typed="2")
        walk(s, "Tab from a box to a button", "Tab")
        walk(s, "Shift+Tab from a button to a box", "shift+Tab")

        # The results of a press are heard where the focus is, each with its number and unit,
        # and nothing before them.
        walk(s, "Tab from a box to a button", "Tab")
        walk(s, "an announcement", "space")

        # A failure is read out, what went wrong and what to change, and the focus comes back
        # to the button.
        s.keys("shift+Tab")
        s.expect(*control(Y1.format("Ohms"), "text"))
        s.type("0")
        s.keys("Tab")
        s.expect(*control("Calculate Delta", "button"))
        s.keys("space")
        s.expect_text("Y 1 is zero, so the delta values cannot be calculated. Enter a number other than zero in "
                      "Y 1; a text that does not begin with a number counts as zero. The delta values keep their "
                      "previous values.")
        s.keys("Return")
        # There is no window manager here to give the window back its input focus.
        s.focus_window()
        s.expect(*control("Calculate Delta", "button"))

        # Each change of element type says the new unit.
        s.keys("Tab")
        s.expect(*control("Calculate Y", "button"))
        s.keys("Tab")
        s.expect(*words("Resistor", "Resistor selected radio button"))
        for unit in ("nH", "pF"):
            s.hush()
            pressed = s.heard
            s.keys("Down")
            s.expect(*announcement(f"All units are now {unit}."))
            heard = s.utterances()[pressed:s.heard]
            if any(title in u for u in heard):
                raise Failure(f"the window's name came with an announcement: {heard}")

        # A second calculation is heard with its own numbers and unit, not the first one's.
        s.settle()
        back_to_y1(s, "pF", "0")
        s.type("2")
        s.keys("Tab")
        s.expect(*control("Calculate Delta", "button"))
        s.keys("space")
        s.expect(*announcement("New delta values: Delta 1 is 0.500 pF, Delta 2 is 0.250 pF, Delta 3 is 0.500 pF."))

        # A unit box is heard whole, and so is a unit of the user's.
        s.keys("Tab")
        s.expect(*control("Calculate Y", "button"))
        s.keys("Tab")
        s.expect(*words("Capacitor", "Capacitor selected radio button"))
        walk(s, "Tab from an option button into a unit box", "Tab")
        s.type("k Ohm")
        walk(s, "Tab into the next unit box", "Tab")
        walk(s, "Shift+Tab back into a unit box", "shift+Tab")

        # A box that loses its note on an edit neither breaks the reader nor keeps the note.
        s.settle()
        s.keys("shift+Tab")
        s.expect(*words("Capacitor", "Capacitor selected radio button"))
        back_to_y1(s, "pF", "2")
        s.type("7")
        s.keys("Tab")
        s.expect(*control("Calculate Delta", "button"))
        s.settle()
        s.keys("shift+Tab")
        s.expect(*control(Y1.format("pF"), "text"))
        s.expect(*value("7"))
        edited = s.heard
        s.keys("Tab")
        s.expect(*control("Calculate Delta", "button"))
        notes = [u for u in s.utterances()[edited:] if "by the last calculation" in u]
        if notes:
            raise Failure(f"an edited box still has its note: {notes}")
        if not s.alive():
            raise Failure("the program ended")
        if "bad content" in s.stop_screen_reader():
            raise Failure("the screen reader was sent something it could not speak")
    print("heard as expected")


if __name__ == "__main__":
    in_own_processes()
    run(main)
