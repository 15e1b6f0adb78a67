#pragma once

#include <QFont>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <optional>

class QAbstractButton;
class QFontMetrics;
class QLineEdit;
class QMargins;
class QRect;
class QSize;
class QString;

// The checks take a control's size rather than the control, so that fonts can be chosen
// before the controls are made; each asks the style what a control of that size would ask.

/// Whether a line edit of that size and those text margins shows the text whole in the given
/// metrics, rather than scrolled.
[[nodiscard]] bool ShowsWhole(const QStyle& style, QSize size, QMargins text_margins, const QFontMetrics& metrics,
                              const QString& text);

/// Whether the line edit shows the text whole in the given metrics, rather than scrolled.
[[nodiscard]] bool ShowsWhole(const QLineEdit& edit, const QFontMetrics& metrics, const QString& text);

/// Whether a button's caption fits its contents (`element`: SE_PushButtonContents,
/// SE_RadioButtonContents) in the given metrics, for a button of that size.
[[nodiscard]] bool CaptionFits(const QStyle& style, QSize size, const QString& caption, const QFontMetrics& metrics,
                               QStyle::SubElement element);

/// Whether a group box's caption fits inside a group box of that size when drawn in the given font.
[[nodiscard]] bool FrameCaptionFits(const QStyle& style, QSize size, const QString& caption, const QFont& font);

/// Of the faces, in their order, those the font database has; where it has none, the default
/// face for the style hint.
[[nodiscard]] QStringList InstalledFaces(const QStringList& faces, QFont::StyleHint hint);

/// The font at the largest pixel size from `largest` down to the smallest legible one at which
/// `fits` holds, or nothing if it holds at none. Sizes are tried from the top, so the sizes
/// above the one returned are all that are loaded besides it.
[[nodiscard]] std::optional<QFont> LargestFitting(QFont font, int largest,
                                                  const std::function<bool(const QFont&)>& fits);

/// The font at the smallest legible pixel size.
[[nodiscard]] QFont Smallest(QFont font);
