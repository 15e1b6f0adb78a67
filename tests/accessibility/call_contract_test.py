"""Every AT-SPI call, with the worst arguments, on every kind of object of the running program
and of its message box: each must be answered or refused within a time limit, and the program
must be alive and answering afterwards. And the boxes take edits from assistive technology as
they take typing: each EditableText call leaves a box holding what it asked for, with ranges
clamped to the text or the call refused, and the window follows as after typing, with its
notes, its names and what a calculation reads.

The calls go onto the accessibility bus directly, so that they can carry any arguments, also
ones that no AT-SPI library would send.

usage: dbus-run-session -- python3 call_contract_test.py PROGRAM BUS_LAUNCHER"""

import time

from gi.repository import Gio, GLib

from session import Failure, Session, run, wait_for

LIMIT = 0.5  # seconds: the longest any call may keep the program busy
LOW, HIGH = -2**31, 2**31 - 1
ATSPI = "org.a11y.atspi."
PROPERTIES = "org.freedesktop.DBus.Properties"
ROOT = "/org/a11y/atspi/accessible/root"
SCREEN, WINDOW, PARENT = 0, 1, 2
CLIP_NONE, CLIP_MIN = 0, 1
STATE_CHECKED = 4
ROLE_ALERT = 2

# Every method of every AT-SPI interface, with the types of its arguments.
METHODS = {
    "Accessible": {"GetChildAtIndex": "i", "GetChildren": "", "GetIndexInParent": "", "GetRelationSet": "",
                   "GetRole": "", "GetRoleName": "", "GetLocalizedRoleName": "", "GetState": "",
                   "GetAttributes": "", "GetApplication": "", "GetInterfaces": ""},
    "Action": {"GetDescription": "i", "GetName": "i", "GetLocalizedName": "i", "GetKeyBinding": "i",
               "GetActions": "", "DoAction": "i"},
    "Application": {"GetLocale": "u", "RegisterEventListener": "s", "DeregisterEventListener": "s",
                    "GetApplicationBusAddress": ""},
    "Collection": {"GetMatches": "(aiia{ss}iaiiasib)uib", "GetMatchesTo": "(so)(aiia{ss}iaiiasib)ubbib",
                   "GetMatchesFrom": "(so)(aiia{ss}iaiiasib)uib", "GetActiveDescendant": ""},
    "Component": {"Contains": "iiu", "GetAccessibleAtPoint": "iiu", "GetExtents": "u", "GetPosition": "u",
                  "GetSize": "", "GetLayer": "", "GetMDIZOrder": "", "GrabFocus": "", "GetAlpha": "",
                  "SetExtents": "iiiiu", "SetPosition": "iiu", "SetSize": "ii", "ScrollTo": "u",
                  "ScrollToPoint": "uii"},
    "Document": {"GetLocale": "", "GetAttributeValue": "s", "GetAttributes": "", "GetTextSelections": "",
                 "SetTextSelections": "a((so)i(so)ib)"},
    "EditableText": {"SetTextContents": "s", "InsertText": "isi", "CopyText": "ii", "CutText": "ii",
                     "DeleteText": "ii", "PasteText": "i"},
    "Hyperlink": {"GetObject": "i", "GetURI": "i", "IsValid": ""},
    "Hypertext": {"GetNLinks": "", "GetLink": "i", "GetLinkIndex": "i"},
    "Image": {"GetImageExtents": "u", "GetImagePosition": "u", "GetImageSize": ""},
    "Selection": {"GetSelectedChild": "i", "SelectChild": "i", "DeselectSelectedChild": "i",
                  "IsChildSelected": "i", "SelectAll": "", "ClearSelection": "", "DeselectChild": "i"},
    "Socket": {"Embed": "(so)", "Unembed": "(so)", "Embedded": "s"},
    "Table": {"GetAccessibleAt": "ii", "GetIndexAt": "ii", "GetRowAtIndex": "i", "GetColumnAtIndex": "i",
              "GetRowDescription": "i", "GetColumnDescription": "i", "GetRowExtentAt": "ii",
              "GetColumnExtentAt": "ii", "GetRowHeader": "i", "GetColumnHeader": "i", "GetSelectedRows": "",
              "GetSelectedColumns": "", "IsRowSelected": "i", "IsColumnSelected": "i", "IsSelected": "ii",
              "AddRowSelection": "i", "AddColumnSelection": "i", "RemoveRowSelection": "i",
              "RemoveColumnSelection": "i", "GetRowColumnExtentsAtIndex": "i"},
    "TableCell": {"GetRowColumnSpan": "", "GetRowHeaderCells": "", "GetColumnHeaderCells": ""},
    "Text": {"GetStringAtOffset": "iu", "GetText": "ii", "SetCaretOffset": "i", "GetTextBeforeOffset": "iu",
             "GetTextAtOffset": "iu", "GetTextAfterOffset": "iu", "GetCharacterAtOffset": "i",
             "GetAttributeValue": "is", "GetAttributes": "i", "GetDefaultAttributes": "",
             "GetCharacterExtents": "iu", "GetOffsetAtPoint": "iiu", "GetNSelections": "", "GetSelection": "i",
             "AddSelection": "ii", "RemoveSelection": "i", "SetSelection": "iii", "GetRangeExtents": "iiu",
             "GetBoundedRanges": "iiiiuuu", "GetAttributeRun": "ib", "GetDefaultAttributeSet": "",
             "ScrollSubstringTo": "iiu", "ScrollSubstringToPoint": "iiuii"},
}
# Every property of every AT-SPI interface.
PROPERTY_NAMES = {
    "Accessible": ["Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText"],
    "Action": ["NActions"],
    "Application": ["ToolkitName", "Version", "AtspiVersion", "Id"],
    "Document": ["CurrentPageNumber", "PageCount"],
    "Hyperlink": ["NAnchors", "StartIndex", "EndIndex"],
    "Image": ["ImageDescription", "ImageLocale"],
    "Selection": ["NSelectedChildren"],
    "Table": ["NRows", "NColumns", "Caption", "Summary", "NSelectedRows", "NSelectedColumns"],
    "TableCell": ["ColumnSpan", "Position", "RowSpan", "Table"],
    "Text": ["CharacterCount", "CaretOffset"],
    "Value": ["MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue", "Text"],
}

# Each argument type's harmless value, then its worst ones.
MATCH_RULE = ([0, 0], 0, {}, 0, [], 0, [], 0, False)
VALUES = {
    "i": (0, [LOW, -1, 1, HIGH]),
    "u": (0, [1, 2, 3, 4, 2**32 - 1]),
    "s": ("", ["x", "\U0001F600\u0301 " * 100]),
    "b": (False, [True]),
    "(so)": (("", "/"), [(":1.0", ROOT)]),
    "(aiia{ss}iaiiasib)": (MATCH_RULE, [([HIGH, LOW, 5], HIGH, {"x": ""}, LOW, [HIGH, LOW], HIGH, ["Text", "x"],
                                         LOW, True)]),
    "a((so)i(so)ib)": ([], [[(("", "/"), HIGH, ("", "/"), LOW, True)]]),
}


def split(signature):
    """The complete types of a D-Bus signature, one per argument."""
    def end_of(k):
        if signature[k] == "a":
            return end_of(k + 1)
        if signature[k] in "({":
            depth = 0
            for j in range(k, len(signature)):
                depth += signature[j] in "({"
                depth -= signature[j] in ")}"
                if depth == 0:
                    return j + 1
        return k + 1
    types, k = [], 0
    while k < len(signature):
        types.append(signature[k:end_of(k)])
        k = end_of(k)
    return types


def argument_lists(signature):
    """Harmless arguments; each argument at each of its worst values; the first two offsets
    reversed, at both extremes and far apart; every offset at each extreme."""
    types = split(signature)
    harmless = [VALUES[t][0] for t in types]
    lists = [harmless]
    for k, t in enumerate(types):
        for worst in VALUES[t][1]:
            lists.append(harmless[:k] + [worst] + harmless[k + 1:])
    ints = [k for k, t in enumerate(types) if t == "i"]
    if len(ints) >= 2:
        for first, second in [(5, 2), (HIGH, LOW), (LOW, HIGH), (HIGH - 1, HIGH), (LOW, LOW)]:
            values = list(harmless)
            values[ints[0]], values[ints[1]] = first, second
            lists.append(values)
        for extreme in (LOW, HIGH):
            lists.append([extreme if k in ints else value for k, value in enumerate(harmless)])
    return lists


def wrong_argument_lists(signature):
    """Arguments of the wrong types: none, one too few, a string."""
    types = split(signature)
    wrong = []
    if types:
        wrong.append(("", []))
    if len(types) > 1:
        wrong.append(("".join(types[:-1]), [VALUES[t][0] for t in types[:-1]]))
    if signature != "s":
        wrong.append(("s", ["x"]))
    return wrong


def property_calls():
    """Get, Set and GetAll of every property, of made-up ones named like methods, and with the
    wrong arguments."""
    for interface, names in PROPERTY_NAMES.items():
        yield "GetAll", "s", [ATSPI + interface]
        made_up = [member[3:] for member in METHODS.get(interface, {}) if member.startswith(("Get", "Set"))]
        for name in names + made_up + ["Nonsense"]:
            yield "Get", "ss", [ATSPI + interface, name]
            yield "Set", "ssv", [ATSPI + interface, name, GLib.Variant("i", HIGH)]
            yield "Set", "ssv", [ATSPI + interface, name, GLib.Variant("s", "x")]
    yield "Get", "ss", [ATSPI + "Nonsense", "Name"]
    yield "Get", "", []
    yield "Get", "s", [ATSPI + "Accessible"]
    yield "Set", "ss", [ATSPI + "Value", "CurrentValue"]
    yield "GetAll", "", []


def short(value):
    text = repr(value)
    return text if len(text) <= 24 else text[:20] + "…"


class Program:
    """The program on the accessibility bus, called directly."""

    def __init__(self, session):
        self.session = session
        self.bus = Gio.DBusConnection.new_for_address_sync(
            session.accessibility_bus_address(),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.calls = 0
        self.slowest = (0.0, "")
        self.name = wait_for("the program's name on the accessibility bus", self.find_name, timeout=30)
        wait_for("the program's window on the accessibility bus (the application's children)",
                 lambda: self.children(ROOT), timeout=30)

    def find_name(self):
        def bus_call(member, *arguments):
            signature = "(" + "s" * len(arguments) + ")" if arguments else None
            parameters = GLib.Variant(signature, arguments) if arguments else None
            return self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      member, parameters, None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        for name in bus_call("ListNames"):
            try:
                if name.startswith(":") and bus_call("GetConnectionUnixProcessID", name) == self.session.app.pid:
                    return name
            except GLib.Error:
                pass
        return None

    def call(self, path, interface, member, signature="", arguments=(), limit=LIMIT):
        """The reply's values, or None when the program refuses the call; a crash, a call left
        unanswered or one answered late is a failure."""
        what = f"{interface}.{member}({', '.join(map(short, arguments))}) on {path}"
        parameters = GLib.Variant(f"({signature})", tuple(arguments)) if signature else None
        start = time.monotonic()
        try:
            reply = self.bus.call_sync(self.name, path, interface, member, parameters, None,
                                       Gio.DBusCallFlags.NONE, int((limit + 10) * 1000), None)
            values = reply.unpack()
        except GLib.Error as error:
            values = None
            refused = Gio.DBusError.is_remote_error(error) and Gio.DBusError.get_remote_error(error) not in (
                "org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.ServiceUnknown",
                "org.freedesktop.DBus.Error.Disconnected", "org.freedesktop.DBus.Error.Timeout",
                "org.freedesktop.DBus.Error.TimedOut")
            if not refused or not self.session.alive():
                state = "alive" if self.session.alive() else f"dead ({self.session.app.poll()})"
                raise Failure(f"{what}: {error.message}; the program is {state}") from None
        elapsed = time.monotonic() - start
        self.calls += 1
        self.slowest = max(self.slowest, (elapsed, what))
        if elapsed > limit:
            raise Failure(f"{what}: answered after {elapsed:.2f} s")
        return values

    def answer(self, path, interface, member, signature="", arguments=()):
        """The first value of the reply to a call that the program must not refuse."""
        values = self.call(path, interface, member, signature, arguments)
        if values is None:
            raise Failure(f"{interface}.{member}({', '.join(map(short, arguments))}) on {path} was refused")
        return values[0]

    def get(self, path, interface, name):
        values = self.call(path, PROPERTIES, "Get", "ss", [ATSPI + interface, name])
        if values is None:
            raise Failure(f"{path} has no {interface}.{name}")
        return values[0]

    def children(self, path):
        values = self.call(path, ATSPI + "Accessible", "GetChildren")
        return [child for _, child in values[0]] if values else []

    def text(self, path):
        return self.answer(path, ATSPI + "Text", "GetText", "ii", [0, -1])

    def press(self, path, action):
        """Does the object's action of that name."""
        names = [name.lower() for name, _, _ in self.answer(path, ATSPI + "Action", "GetActions")]
        if action not in names:
            raise Failure(f"{path} has no action {action}, only {names}")
        if self.call(path, ATSPI + "Action", "DoAction", "i", [names.index(action)]) != (True,):
            raise Failure(f"{path} refused {action}")


def objects(program, path, found):
    """Every object below path, as (role, name, path)."""
    role = program.answer(path, ATSPI + "Accessible", "GetRoleName")
    found.append((role, program.get(path, "Accessible", "Name"), path))
    for child in program.children(path):
        objects(program, child, found)
    return found


def one_of_each_kind(found, prefix):
    """One object of each role; a text box is a value box or a unit box."""
    kinds = {}
    for role, name, path in found:
        if role == "text":
            role = "unit box" if name.endswith(" unit") else "value box"
        kinds.setdefault(f"{prefix}{role}", path)
    return kinds


def hammer(program, path):
    """Every call there is, but DoAction, with the worst arguments, and with wrong ones."""
    for interface, methods in METHODS.items():
        for member, signature in methods.items():
            if member == "DoAction":
                continue
            for arguments in argument_lists(signature):
                program.call(path, ATSPI + interface, member, signature, arguments)
            for wrong_signature, arguments in wrong_argument_lists(signature):
                program.call(path, ATSPI + interface, member, wrong_signature, arguments)
    for member, signature, arguments in property_calls():
        program.call(path, PROPERTIES, member, signature, arguments)


# Edits of a box, one after another from its first text: each call's arguments, its answer
# (False: refused) and the text it leaves.
EDITS = [
    ("SetTextContents", "s", ["abc"], True, "abc"),
    ("InsertText", "isi", [1, "XY", 2], True, "aXYbc"),
    ("InsertText", "isi", [LOW, "<", 1], True, "<aXYbc"),
    ("InsertText", "isi", [HIGH, ">!", HIGH], True, "<aXYbc>!"),
    ("InsertText", "isi", [2, "123", 1], True, "<a1XYbc>!"),
    # A character beyond the 16-bit ones is one character, and takes one offset.
    ("InsertText", "isi", [0, "\U0001F600z", 1], True, "\U0001F600<a1XYbc>!"),
    ("DeleteText", "ii", [0, 1], True, "<a1XYbc>!"),
    ("InsertText", "isi", [3, "", HIGH], True, "<a1XYbc>!"),
    ("InsertText", "isi", [-1, "^", -1], True, "^<a1XYbc>!"),
    ("DeleteText", "ii", [3, 1], False, "^<a1XYbc>!"),
    ("DeleteText", "ii", [HIGH, LOW], False, "^<a1XYbc>!"),
    ("DeleteText", "ii", [0, LOW], True, "^<a1XYbc>!"),
    ("DeleteText", "ii", [LOW, 2], True, "a1XYbc>!"),
    ("DeleteText", "ii", [6, -1], True, "a1XYbc"),
    ("CutText", "ii", [1, 3], True, "aYbc"),
    ("PasteText", "i", [HIGH], True, "aYbc1X"),
    ("CutText", "ii", [HIGH, 0], False, "aYbc1X"),
    ("PasteText", "i", [LOW], True, "1XaYbc1X"),
    ("CopyText", "ii", [LOW, HIGH], True, "1XaYbc1X"),
    ("PasteText", "i", [1], True, "11XaYbc1XXaYbc1X"),
    ("CopyText", "ii", [5, 2], False, "11XaYbc1XXaYbc1X"),
    ("CutText", "ii", [1, LOW], False, "11XaYbc1XXaYbc1X"),
    ("SetTextContents", "s", [""], True, ""),
    ("DeleteText", "ii", [LOW, HIGH], True, ""),
    ("PasteText", "i", [LOW], True, "1XaYbc1X"),
    ("SetTextContents", "s", ["3.000"], True, "3.000"),
]


def check_edits(program, box):
    for member, signature, arguments, answer, text in EDITS:
        what = f"{member}({', '.join(map(short, arguments))})"
        got = program.call(box, ATSPI + "EditableText", member, signature, arguments)
        if got != (answer,):
            raise Failure(f"{what} on the box answered {got}, not {answer}")
        if program.text(box) != text:
            raise Failure(f"{what} left the box holding {program.text(box)!r}, not {text!r}")


def check_geometry(program, box):
    """Where the box's text is, in screen and window coordinates, for any range and rectangle."""
    text = program.text(box)
    n = len(text)
    x, y, w, h = program.answer(box, ATSPI + "Component", "GetExtents", "u", [SCREEN])
    wx, wy, _, _ = program.answer(box, ATSPI + "Component", "GetExtents", "u", [WINDOW])
    dx, dy = x - wx, y - wy
    if (dx, dy) == (0, 0):
        raise Failure("the window is at the screen's origin: window and screen coordinates cannot be told apart")

    def extents(member, *arguments, coordinates=SCREEN):
        signature = "i" * len(arguments) + "u"
        return program.call(box, ATSPI + "Text", member, signature, [*arguments, coordinates])

    first = extents("GetCharacterExtents", 0)
    last = extents("GetCharacterExtents", n - 1)
    if not (x <= first[0] and first[0] + first[2] <= x + w and y <= first[1] and first[1] + first[3] <= y + h):
        raise Failure(f"the first character at {first} lies outside the box at {(x, y, w, h)}")
    if extents("GetCharacterExtents", 0, coordinates=WINDOW) != (first[0] - dx, first[1] - dy, first[2], first[3]):
        raise Failure("the character's extents in window coordinates are not its screen ones less the window's place")
    whole = (first[0], first[1], last[0] + last[2] - first[0], first[3])
    for start, end in [(0, -1), (0, n), (LOW, HIGH), (0, HIGH - 1), (-1, HIGH)]:
        if extents("GetRangeExtents", start, end) != whole:
            raise Failure(f"GetRangeExtents({start}, {end}) is {extents('GetRangeExtents', start, end)}, not {whole}")
    if extents("GetRangeExtents", 0, -1, coordinates=WINDOW) != (whole[0] - dx, whole[1] - dy, whole[2], whole[3]):
        raise Failure("the range's extents in window coordinates are not its screen ones less the window's place")
    for start, end in [(3, 1), (HIGH, LOW), (n, HIGH)]:
        if extents("GetRangeExtents", start, end)[2:] != (0, 0):
            raise Failure(f"GetRangeExtents({start}, {end}) of no characters has a size")

    def bounded(left, top, width, height, coordinates=SCREEN, clip=CLIP_NONE):
        ranges = program.answer(box, ATSPI + "Text", "GetBoundedRanges", "iiiiuuu",
                                [left, top, width, height, coordinates, clip, CLIP_NONE])
        return [(start, end, content) for start, end, content, _ in ranges]
    if bounded(x, y, w, h) != [(0, n, text)] or bounded(wx, wy, w, h, WINDOW) != [(0, n, text)]:
        raise Failure(f"the text within the box is {bounded(x, y, w, h)} or {bounded(wx, wy, w, h, WINDOW)}")
    # A rectangle that cuts the first character in two holds it, unless that side is clipped.
    cut = first[0] + first[2] // 2
    if bounded(cut, y, x + w - cut, h) != [(0, n, text)] or bounded(cut, y, x + w - cut, h, clip=CLIP_MIN) != [(1, n, text[1:])]:
        raise Failure(f"the text right of {cut} is {bounded(cut, y, x + w - cut, h)}, clipped {bounded(cut, y, x + w - cut, h, clip=CLIP_MIN)}")
    for rectangle, ranges in [((x + w + 10, y, 50, h), []), ((x, y, 0, h), []), ((x, y + h + 5, w, h), []),
                              ((HIGH, HIGH, HIGH, HIGH), []), ((LOW, LOW, HIGH, HIGH), []),
                              ((-2**30, -2**30, HIGH, HIGH), [(0, n, text)])]:
        if bounded(*rectangle) != ranges:
            raise Failure(f"the text within {rectangle} is {bounded(*rectangle)}, not {ranges}")
    second = extents("GetCharacterExtents", 1, coordinates=WINDOW)
    point = [second[0] + second[2] // 2, second[1] + second[3] // 2]
    if program.call(box, ATSPI + "Text", "GetOffsetAtPoint", "iiu", point + [WINDOW]) != (1,):
        raise Failure(f"the offset at {point} in window coordinates is not 1")


def check_places(program, window):
    """Where the window and everything in it are: in window coordinates, the screen's less the
    window's place; in parent coordinates, the screen's less the parent's; and within the window."""
    def extents(path, coordinates):
        return program.answer(path, ATSPI + "Component", "GetExtents", "u", [coordinates])

    wx, wy, ww, wh = extents(window, SCREEN)
    if extents(window, WINDOW) != (0, 0, ww, wh):
        raise Failure(f"the window at {(wx, wy, ww, wh)} is at {extents(window, WINDOW)} in its own coordinates")

    def check(parent, px, py):
        for child in program.children(parent):
            x, y, w, h = extents(child, SCREEN)
            if extents(child, WINDOW) != (x - wx, y - wy, w, h) or extents(child, PARENT) != (x - px, y - py, w, h):
                raise Failure(f"{child} at {(x, y, w, h)} on the screen is at {extents(child, WINDOW)} in the window "
                              f"at {(wx, wy)} and at {extents(child, PARENT)} in its parent at {(px, py)}")
            if program.call(child, ATSPI + "Component", "GetPosition", "u", [WINDOW]) != (x - wx, y - wy) or not (
                    wx <= x and x + w <= wx + ww and wy <= y and y + h <= wy + wh):
                raise Failure(f"{child} at {(x, y, w, h)} on the screen does not lie within the window")
            check(child, x, y)
    check(window, wx, wy)


def checked(program, path):
    return bool(program.answer(path, ATSPI + "Accessible", "GetState")[0] & (1 << STATE_CHECKED))


def check_window_follows(program, paths):
    """Edits from assistive technology reach the window as typing does: a calculation reads them,
    an edited box loses its note, an edited unit renames the value box beside it."""
    def box(name):
        return paths[name]

    def description(name):
        return program.get(box(name), "Accessible", "Description")

    def edit(name, member, signature, *arguments):
        if program.call(box(name), ATSPI + "EditableText", member, signature, list(arguments)) != (True,):
            raise Failure(f"{member}{arguments} on {name} was refused")

    def delta_values():
        return [program.text(box(f"delta{k}_txt")) for k in (1, 2, 3)]

    if not checked(program, paths["Resistor"]):
        program.press(paths["Resistor"], "toggle")
    edit("Y1_txt", "SetTextContents", "s", "2")
    edit("Y2_txt", "DeleteText", "ii", 0, -1)
    edit("Y2_txt", "InsertText", "isi", 0, "1", 1)
    edit("Y2_txt", "CopyText", "ii", 0, -1)
    edit("Y3_txt", "SetTextContents", "s", "")
    edit("Y3_txt", "PasteText", "i", 0)
    program.press(paths["Delta"], "press")
    wait_for("the delta values 5.000, 2.500, 5.000", delta_values,
             until=lambda values: values == ["5.000", "2.500", "5.000"], timeout=5)
    for name, note in [("Y1_txt", "Read as 2 by the last calculation."), ("Y2_txt", "Read as 1 by the last calculation."),
                       ("Y3_txt", "Read as 1 by the last calculation."),
                       ("delta1_txt", "Calculated as 5 by the last calculation, for resistors.")]:
        if description(name) != note:
            raise Failure(f"{name}'s note is {description(name)!r}, not {note!r}")
    edit("Y1_txt", "InsertText", "isi", HIGH, "0", 1)
    if description("Y1_txt") != "" or description("Y2_txt") == "":
        raise Failure("an edit of Y 1 did not drop its note alone")
    edit("Y 1 unit", "SetTextContents", "s", "kOhm")
    name = program.get(box("Y1_txt"), "Accessible", "Name")
    if name != "Y 1 in kOhm, arm from terminal 1 to the centre":
        raise Failure(f"Y 1 is called {name!r} after its unit was edited")
    program.press(paths["Delta"], "press")
    wait_for("the delta values for Y 1 = 20: 41.000, 2.050, 41.000", delta_values,
             until=lambda values: values == ["41.000", "2.050", "41.000"], timeout=5)


def main(program_file, bus_launcher):
    with Session(program_file, screen_reader=False, bus_launcher=bus_launcher) as s:
        program = Program(s)
        s.move_window(100, 80)
        found = objects(program, ROOT, [])
        kinds = one_of_each_kind(found, "")
        # The boxes by their controls' names, the rest by their own.
        by_name = {name: path for _, name, path in found}
        paths = dict(by_name)
        for side, names in (("delta", "Delta"), ("Y", "Y")):
            for k in (1, 2, 3):
                paths[f"{side}{k}_txt"] = next(path for role, name, path in found
                                                if role == "text" and name.startswith(f"{names} {k} in "))
        paths["Delta"] = by_name["Calculate Delta"]
        started = time.monotonic()

        for kind, path in kinds.items():
            hammer(program, path)
        # Paths that name no object, or nothing at all.
        for path in ["/org/a11y/atspi/accessible", "/org/a11y/atspi/accessible/2147483647",
                     "/org/a11y/atspi/accessible/4294967295", "/org/a11y/atspi/accessible/1",
                     "/org/a11y/atspi/accessible/nonsense", ROOT + "/1", "/org/a11y/atspi/null"]:
            for interface, methods in METHODS.items():
                for member, signature in methods.items():
                    program.call(path, ATSPI + interface, member, signature, argument_lists(signature)[0])

        # The message box, after a failure.
        if program.call(paths["Y1_txt"], ATSPI + "EditableText", "SetTextContents", "s", ["0"]) != (True,):
            raise Failure("Y 1 refused a new text")
        program.press(paths["Delta"], "press")
        roles = wait_for("the message box among the application's children (their roles)", lambda: {
            child: program.call(child, ATSPI + "Accessible", "GetRole") for child in program.children(ROOT)},
            until=lambda roles: (ROLE_ALERT,) in roles.values(), timeout=5)
        alert = next(child for child, role in roles.items() if role == (ROLE_ALERT,))
        box_kinds = one_of_each_kind(objects(program, alert, []), "message box ")
        check_places(program, alert)
        check_places(program, next(child for child in program.children(ROOT) if child != alert))
        for kind, path in box_kinds.items():
            hammer(program, path)

        # Every action by any index, the message box's last: its button closes it.
        for kind, path in list(kinds.items()) + list(box_kinds.items()):
            for index in [LOW, -1, HIGH, 1, 0]:
                program.call(path, ATSPI + "Action", "DoAction", "i", [index])
        hammered = time.monotonic() - started

        if program.call(by_name["1"], ATSPI + "EditableText", "DeleteText", "ii", [0, LOW]) is not None:
            raise Failure("a label took an edit")
        check_edits(program, paths["delta1_txt"])
        check_geometry(program, paths["delta1_txt"])
        check_window_follows(program, paths)

        if not s.alive() or not program.children(ROOT):
            raise Failure("the program stopped answering")
        slowest, what = program.slowest
        print("kinds of object:", ", ".join(list(kinds) + list(box_kinds)))
        print(f"{program.calls} calls on {len(kinds) + len(box_kinds)} kinds of object in {hammered:.0f} s, "
              f"the slowest {slowest * 1000:.0f} ms: {what}")


if __name__ == "__main__":
    run(main)
