#include "text_fit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

namespace {

// Qt's line edit keeps 2 px between its contents rectangle and its text, and aligns a text only
// when the text's width plus one fits in between; a wider text is scrolled to the cursor.
constexpr int kLineEditMargin = 2;

constexpr int kSmallestPixels = 6;

}  // namespace

bool ShowsWhole(const QLineEdit& edit, const QFontMetrics& metrics, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    return metrics.horizontalAdvance(text) + 1 <= contents.width() - 2 * kLineEditMargin &&
           metrics.height() <= contents.height();
}

bool CaptionFits(const QAbstractButton& button, const QFontMetrics& metrics, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(element, &option, &button);
    return metrics.horizontalAdvance(button.text()) <= contents.width() && metrics.height() <= contents.height();
}

bool CaptionFits(const QGroupBox& frame, const QFont& font) {
    // The caption's place follows the font it is drawn in, which the style reads from the option.
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.fontMetrics = QFontMetrics(font);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame);
    return frame.rect().contains(label) && option.fontMetrics.horizontalAdvance(frame.title()) <= label.width();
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
