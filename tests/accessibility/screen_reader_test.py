"""The program with the screen reader a blind user has, driven by keyboard alone: what Orca
says for the window, the values, a calculation, a failure and a change of element type.

usage: dbus-run-session -- python3 screen_reader_test.py PROGRAM TITLE BUS_LAUNCHER"""

from session import Failure, Session, run


def main(program, title, bus_launcher):
    with Session(program, screen_reader=True, bus_launcher=bus_launcher) as s:
        s.focus_window()
        # The window is a dialog, and the first value is heard whole with its unit.
        s.expect(f"{title} dialog.")
        s.expect("Delta 1 in Ohms, between terminals 1 and 3 text.")
        s.expect("3.000.")

        # A value of one character is heard.
        s.keys("Tab")
        s.expect("Y 1 in Ohms, arm from terminal 1 to the centre text.")
        s.type("2")
        s.keys("Tab")
        s.expect("Calculate Delta push button.")
        s.keys("shift+Tab")
        s.expect("Y 1 in Ohms, arm from terminal 1 to the centre text.")
        s.expect("2 selected.")

        # The results of a press are heard where the focus is, each with its number and unit.
        s.keys("Tab")
        s.expect("Calculate Delta push button.")
        s.keys("space")
        s.expect("notification New delta values: Delta 1 is 5.000 Ohms, Delta 2 is 2.500 Ohms, "
                 "Delta 3 is 5.000 Ohms.")

        # A failure is read out, and the focus comes back to the button.
        s.keys("shift+Tab")
        s.expect("Y 1 in Ohms, arm from terminal 1 to the centre text.")
        s.type("0")
        s.keys("Tab")
        s.expect("Calculate Delta push button.")
        s.keys("space")
        s.expect("Y 1 is zero, so the delta values cannot be calculated.")
        s.keys("Return")
        # There is no window manager here to give the window back its input focus.
        s.focus_window()
        s.expect("Calculate Delta push button.")

        # A change of element type says the new unit; a unit box is heard whole.
        s.keys("Tab")
        s.expect("Calculate Y push button.")
        s.keys("Tab")
        s.expect("Resistor.")
        s.keys("Down")
        s.expect("notification All units are now nH.")
        s.expect("Inductor.")
        s.keys("Tab")
        s.expect("Delta 1 unit text.")
        s.expect("nH selected.")

        # A unit of the user's is heard whole.
        s.type("k Ohm")
        s.keys("Tab")
        s.expect("Delta 2 unit text.")
        s.keys("shift+Tab")
        s.expect("k Ohm selected.")

        # A box that loses its note on an edit neither breaks the reader nor keeps the note.
        for stop in ("Inductor.", "Calculate Y push button.", "Calculate Delta push button."):
            s.keys("shift+Tab")
            s.expect(stop)
        s.keys("shift+Tab")
        s.expect("Y 1 in nH, arm from terminal 1 to the centre text.")
        s.expect("0 selected.")
        s.expect("Read as 0 by the last calculation.")
        s.type("7")
        s.keys("Tab")
        s.expect("Calculate Delta push button.")
        s.keys("shift+Tab")
        s.expect("Y 1 in nH, arm from terminal 1 to the centre text.")
        s.expect("7 selected.")
        edited = s.heard
        s.keys("Tab")
        s.expect("Calculate Delta push button.")
        notes = [u for u in s.utterances()[edited:] if "by the last calculation" in u]
        if notes:
            raise Failure(f"an edited box still has its note: {notes}")
        if not s.alive():
            raise Failure("the program ended")
        if "bad content" in s.stop_screen_reader():
            raise Failure("the screen reader was sent something it could not speak")
    print("heard as expected")


if __name__ == "__main__":
    run(main)
