#include "line_edit_geometry.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMargins>
#include <QStyleOptionFrame>

namespace {

// Qt's line edit keeps 2 px between its contents rectangle and its text, and aligns a text only
// when the text's width plus one fits in between; a wider text is scrolled to the cursor.
constexpr int kLineEditMargin = 2;

}  // namespace

void SetUpStyleOption(QStyleOption& option, QSize size, const QFontMetrics& metrics) {
    option.state = QStyle::State_Enabled;
    option.direction = QGuiApplication::layoutDirection();
    option.rect = QRect(QPoint(), size);
    option.fontMetrics = metrics;
}

QRect LineEditTextRect(const QStyle& style, QSize size, QMargins text_margins, const QFontMetrics& metrics) {
    QStyleOptionFrame option;
    SetUpStyleOption(option, size, metrics);
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    const QRect contents = style.subElementRect(QStyle::SE_LineEditContents, &option).marginsRemoved(text_margins);
    return contents.adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

QRect LineEditTextRect(const QLineEdit& edit) {
    return LineEditTextRect(*edit.style(), edit.size(), edit.textMargins(), edit.fontMetrics());
}
