#pragma once

// Where a line edit lays out its text, as its style says, for the boxes' places of characters
// and for the window's font fit, which chooses fonts before the controls are made.

#include <QRect>

class QFontMetrics;
class QLineEdit;
class QMargins;
class QSize;
class QStyle;
class QStyleOption;

/// Sets the option as QStyleOption::initFrom would for an enabled control of that size, in a
/// window not yet shown, drawn in the given metrics.
void SetUpStyleOption(QStyleOption& option, QSize size, const QFontMetrics& metrics);

/// Where a line edit of that size and those text margins lays out its text, in its own
/// coordinates, for the given metrics.
[[nodiscard]] QRect LineEditTextRect(const QStyle& style, QSize size, QMargins text_margins,
                                     const QFontMetrics& metrics);

/// Where the line edit lays out its text, in its own coordinates.
[[nodiscard]] QRect LineEditTextRect(const QLineEdit& edit);
