#pragma once

#include <QFont>
#include <QStyle>

#include <functional>
#include <optional>

class QAbstractButton;
class QFontMetrics;
class QGroupBox;
class QLineEdit;
class QString;

/// Whether the line edit shows the text whole in the given metrics, rather than scrolled.
[[nodiscard]] bool ShowsWhole(const QLineEdit& edit, const QFontMetrics& metrics, const QString& text);

/// Whether the button's own caption fits its contents (`element`: SE_PushButtonContents,
/// SE_RadioButtonContents) in the given metrics.
[[nodiscard]] bool CaptionFits(const QAbstractButton& button, const QFontMetrics& metrics,
                               QStyle::SubElement element);

/// Whether the frame's caption fits inside the frame when drawn in the given font.
[[nodiscard]] bool CaptionFits(const QGroupBox& frame, const QFont& font);

/// The font at the largest pixel size from `largest` down to the smallest legible one at which
/// `fits` holds, or nothing if it holds at none.
[[nodiscard]] std::optional<QFont> LargestFitting(QFont font, int largest,
                                                  const std::function<bool(const QFont&)>& fits);

/// The font at the smallest legible pixel size.
[[nodiscard]] QFont Smallest(QFont font);
