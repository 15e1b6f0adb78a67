#pragma once

// What the program does for assistive technology differs between the Qt versions it is built
// with. Every such difference is decided here, and read only inside the accessibility library,
// so that the window reads the same on every version.

#include <QtGlobal>

/// Qt 6.8 and later send announcements to screen readers themselves
/// (QAccessibleAnnouncementEvent). Older Qt has no such event: there the window shows a notice,
/// a hidden widget with the notification role, which screen readers speak as it appears.
#define DELTAY_QT_ANNOUNCES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

/// Qt 6.8 and later send the new text with a change of a description; older Qt sends the
/// object itself in its place, which screen readers cannot speak. Where the text comes with
/// it, screen readers are told when a box's note (its tooltip, which they hear as its
/// description) changes, so that none keeps speaking a note that is gone.
#define DELTAY_QT_SENDS_DESCRIPTIONS (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

/// Beside Qt 6.8 and later, screen readers present a message box by its description, so a
/// message box gets its whole text as its description there. Beside older Qt they read the
/// box's own texts, and would read a description after them again.
#define DELTAY_QT_DESCRIBES_MESSAGES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

/// Before Qt 6.8, a text box reports the selection it drops as it loses the focus, and the one
/// it takes on Tab, before Qt reports the focus itself: Orca 43 then says "Text unselected." for
/// the box being left, and the new box's value before its name. There the selection and cursor
/// of a box are reported only once screen readers know it has the focus; its focus event
/// brings its selection along, as a GTK entry's does.
#define DELTAY_QT_REPORTS_SELECTION_BEFORE_FOCUS (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
