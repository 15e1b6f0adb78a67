#pragma once

// What the window does for assistive technology differs between the Qt versions it is built
// with. Every such difference is decided here, so that the rest of the code reads the same on
// every version.

#include <QtGlobal>

/// Qt 6.8 and later send announcements to screen readers themselves
/// (QAccessibleAnnouncementEvent). Older Qt has no such event: there the window shows a notice,
/// a hidden widget with the notification role, which screen readers speak as it appears.
#define DELTAY_QT_ANNOUNCES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

/// Qt's own text queries by unit (QAccessibleTextInterface's textAtOffset, textBeforeOffset and
/// textAfterOffset): on Qt 6.4 a word or sentence query at the end of the text never returns, so
/// the text boxes answer them themselves. Qt 6.8 and later answer every query at every offset,
/// and the boxes leave them to Qt.
inline constexpr bool kQtTextQueriesHang = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);
