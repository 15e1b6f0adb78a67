#pragma once

#include <QRect>

class QFontMetrics;
class QLineEdit;
class QMargins;
class QSize;
class QStyle;

/// Where a line edit of that size and those text margins lays out its text, in its own
/// coordinates, for the given metrics.
[[nodiscard]] QRect TextArea(const QStyle& style, QSize size, QMargins text_margins, const QFontMetrics& metrics);

/// Where the line edit lays out its text, in its own coordinates.
[[nodiscard]] QRect TextArea(const QLineEdit& edit);
