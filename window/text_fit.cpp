#include "text_fit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMargins>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "line_edit_geometry.h"

namespace {

constexpr int kSmallestPixels = 6;

}  // namespace

bool ShowsWhole(const QStyle& style, QSize size, QMargins text_margins, const QFontMetrics& metrics,
                const QString& text) {
    const QRect area = LineEditTextRect(style, size, text_margins, metrics);
    return metrics.horizontalAdvance(text) + 1 <= area.width() && metrics.height() <= area.height();
}

bool ShowsWhole(const QLineEdit& edit, const QFontMetrics& metrics, const QString& text) {
    return ShowsWhole(*edit.style(), edit.size(), edit.textMargins(), metrics, text);
}

bool CaptionFits(const QStyle& style, QSize size, const QString& caption, const QFontMetrics& metrics,
                 QStyle::SubElement element) {
    QStyleOptionButton option;
    SetUpStyleOption(option, size, metrics);
    option.text = caption;
    const QRect contents = style.subElementRect(element, &option);
    return metrics.horizontalAdvance(caption) <= contents.width() && metrics.height() <= contents.height();
}

bool FrameCaptionFits(const QStyle& style, QSize size, const QString& caption, const QFont& font) {
    // The caption's place follows the frame's font.
    const QFontMetrics metrics(font);
    QStyleOptionGroupBox option;
    SetUpStyleOption(option, size, metrics);
    option.text = caption;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel);
    return option.rect.contains(label) && metrics.horizontalAdvance(caption) <= label.width();
}

QStringList InstalledFaces(const QStringList& faces, QFont::StyleHint hint) {
    // Asking for a face the database lacks would send Qt through the platform's fallbacks for it.
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& face : faces) {
        if (installed.contains(face, Qt::CaseInsensitive)) found << face;
    }
    if (found.isEmpty()) {
        QFont font;
        font.setStyleHint(hint);
        found << font.defaultFamily();
    }
    return found;
}

std::optional<QFont> LargestFitting(QFont font, int largest, const std::function<bool(const QFont&)>& fits) {
    for (int pixels = largest; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (fits(font)) return font;
    }
    return std::nullopt;
}

QFont Smallest(QFont font) {
    font.setPixelSize(kSmallestPixels);
    return font;
}
