#pragma once

#include <QFont>
#include <QStyle>

#include <functional>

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

/// The font at the largest pixel size from `largest` down at which `fits` holds, or at the
/// smallest legible size if none does.
[[nodiscard]] QFont LargestFitting(QFont font, int largest, const std::function<bool(const QFont&)>& fits);
