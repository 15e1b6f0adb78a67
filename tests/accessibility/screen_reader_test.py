"""The program with the screen reader a blind user has, driven by keyboard alone: what Orca
says for the window, the values, two calculations, a failure and two changes of element type.

The program's own texts (names, values, notes, announcements, the failure message) must be
heard exactly. Orca's own words differ between its releases: the role it names ("button" or
"push button", a dialog's role or none), whether a notification's role comes first, and whether
an utterance ends with a full stop. Those alone may vary. Orca 51 also keeps what it learnt of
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
        s.focus_window()
        # The window is a dialog, and the first value is heard whole with its unit.
        s.expect(*control(title, "dialog"))
        s.expect(*control("Delta 1 in Ohms, between terminals 1 and 3", "text"))
        s.expect(*value("3.000"))

        # A value of one character is heard.
        s.keys("Tab")
        s.expect(*control(Y1.format("Ohms"), "text"))
        s.type("2")
        s.keys("Tab")
        s.expect(*control("Calculate Delta", "button"))
        s.keys("shift+Tab")
        s.expect(*control(Y1.format("Ohms"), "text"))
        s.expect(*value("2"))

        # The results of a press are heard where the focus is, each with its number and unit.
        s.keys("Tab")
        s.expect(*control("Calculate Delta", "button"))
        s.keys("space")
        s.expect(*announcement("New delta values: Delta 1 is 5.000 Ohms, Delta 2 is 2.500 Ohms, Delta 3 is 5.000 Ohms."))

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
        s.keys("Down")
        s.expect(*announcement("All units are now nH."))
        s.keys("Down")
        s.expect(*announcement("All units are now pF."))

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
        s.keys("Tab")
        s.expect(*control("Delta 1 unit", "text"))
        s.expect(*value("pF"))
        s.type("k Ohm")
        s.keys("Tab")
        s.expect(*control("Delta 2 unit", "text"))
        s.keys("shift+Tab")
        s.expect(*value("k Ohm"))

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
