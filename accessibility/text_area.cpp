#include "text_area.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMargins>
#include <QStyleOptionFrame>

namespace {

// Qt's line edit keeps 2 px between its contents rectangle and its text, and aligns a text only
// when the text's width plus one fits in between; a wider text is scrolled to the cursor.
constexpr int kLineEditMargin = 2;

}  // namespace

QRect TextArea(const QStyle& style, QSize size, QMargins text_margins, const QFontMetrics& metrics) {
    // What QStyleOption::initFrom gives for an enabled box of that size in a window not yet shown.
    QStyleOptionFrame option;
    option.state = QStyle::State_Enabled;
    option.direction = QGuiApplication::layoutDirection();
    option.rect = QRect(QPoint(), size);
    option.fontMetrics = metrics;
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    const QRect contents = style.subElementRect(QStyle::SE_LineEditContents, &option).marginsRemoved(text_margins);
    return contents.adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

QRect TextArea(const QLineEdit& edit) {
    return TextArea(*edit.style(), edit.size(), edit.textMargins(), edit.fontMetrics());
}
