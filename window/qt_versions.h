#pragma once

// What the window does for assistive technology differs between the Qt versions it is built
// with. Every such difference is decided here, so that the rest of the code reads the same on
// every version.

#include <QtGlobal>

/// Qt 6.8 and later send announcements to screen readers themselves
/// (QAccessibleAnnouncementEvent). Older Qt has no such event: there the window shows a notice,
/// a hidden widget with the notification role, which screen readers speak as it appears.
#define DELTAY_QT_ANNOUNCES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

/// Qt 6.8 and later send the new text with a change of a description; older Qt sends the
/// object itself in its place, which screen readers cannot speak. Where the text comes with
/// it, the window tells screen readers when a note (a box's tooltip, which they hear as its
/// description) changes, so that none keeps speaking a note that is gone.
#define DELTAY_QT_SENDS_DESCRIPTIONS (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

/// The failure message's whole text as its description, where Qt is 6.8 or later: the screen
/// readers of those releases (Orca 48 and 51) present a message box by its description, and
/// Orca 51 with Qt 6.11 finds no other text in it. Orca 43, beside Qt 6.4, reads the box's own
/// texts and would read a description after them again.
#define DELTAY_QT_DESCRIBES_MESSAGES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

// Not in this table: the text boxes answer text queries by unit themselves on every Qt. Qt 6.4's
// own never return for a word or a sentence at the end of the text, and Qt 6.8's and 6.11's
// answer a piece before the start or after the end with the range -1 to -1, outside the text.
