// The window's faces and sizes, and that every text shows where it must: whole in its control,
// a result whole in its box, a long text from its start; and that the window knows which texts
// its boxes show whole as the line edit decides it. The runs with each face alone and at
// 144 dpi run this suite whole.
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <memory>

#include "form1_suite.h"
#include "ink.h"
#include "line_edit_geometry.h"
#include "text_fit.h"

class Form1FontsTest : public QObject, Form1Suite {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareAsTheProgram(); }
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { form_.reset(); }

    void faceInUse();
    void fonts_data();
    void fonts();
    void applicationFontKept();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void resultsShowWhole_data();
    void resultsShowWhole();
    void showsWholeWhereTheLineEditDoes_data() { resultsShowWhole_data(); }
    void showsWholeWhereTheLineEditDoes();
    void longTextsShowTheirStart_data();
    void longTextsShowTheirStart();

private:
    bool Liberation() const { return QFontInfo(form_->font()).family() == "Liberation Sans"; }
};

void Form1FontsTest::faceInUse() {
    // Set where the tests run with one face as the only font: that face is the one shown.
    const QString expected = qEnvironmentVariable("EXPECTED_FONT_FAMILY");
    if (expected.isEmpty()) QSKIP("no face expected");
    for (const char* name : {"Frame1", "Option3", "Label1", "delta1_txt", "Text1", "Delta"}) {
        QVERIFY2(QFontInfo(Find(name)->font()).family().startsWith(expected), name);
    }
}

void Form1FontsTest::fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    for (const char* name : {"Frame1", "Frame2", "Frame3", "Option1", "Option2", "Option3", "Label1", "Label2",
                             "Label3", "Label4", "Label5", "Label6"}) {
        QTest::newRow(name) << name << true;
    }
    for (const char* name : {"delta1_txt", "delta2_txt", "delta3_txt", "Y1_txt", "Y2_txt", "Y3_txt", "Text1", "Text2",
                             "Text3", "Text4", "Text5", "Text6", "Delta", "Y"}) {
        QTest::newRow(name) << name << false;
    }
}

void Form1FontsTest::fonts() {
    QFETCH(QString, name);
    QFETCH(bool, bold);
    const QFont font = Find(name)->font();
    if (bold) {
#ifdef Q_OS_WIN
        // The face the Windows build carries (docs/WINDOWS.md, "Faces").
        QCOMPARE(font.families().value(0), QString("Liberation Sans"));
#else
        // The labels ask for "MS Sans Serif" first where the font database has it (below: no
        // face is asked for that it lacks), and pass it over only where it fits at no size (the
        // fit tests hold whatever face is taken).
#endif
        // 8.25 pt at 96 dpi, in pixels so that it keeps to the pixel layout at any dpi; a face
        // wider than the usual may be set smaller, never larger.
        QVERIFY(font.pixelSize() <= 11);
        if (Liberation()) QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::Bold);
    } else {
        QCOMPARE(font, form_->font());
        QVERIFY(font.pixelSize() <= 10);
        // With Liberation Sans, the largest size at which "99999.999" fits a value box.
        if (Liberation()) QCOMPARE(font.pixelSize(), 9);
        QCOMPARE(font.weight(), QFont::Normal);
    }
    // No face is asked for that the font database lacks: Qt would search the platform's
    // fallbacks for it, which costs more at start-up than all the rest of the fitting.
    for (const QString& family : font.families()) QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    // Whatever face stands in, it is a real one with the asked-for weight.
    QCOMPARE(QFontInfo(font).bold(), bold);
}

void Form1FontsTest::applicationFontKept() {
    // The window takes the boxes' font as the application's while it makes its controls; the
    // failure message and the notes are shown in the application's own.
    const QFont before = QApplication::font();
    const Form1 another;
    QCOMPARE(QApplication::font(), before);
}

void Form1FontsTest::textsFitTheirControls_data() { StartingTextsData(); }

void Form1FontsTest::textsFitTheirControls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget* widget = Find(name);
    QStyle* style = widget->style();
    const QFontMetrics metrics(widget->font());
    QRect content;
    int margin = 0;
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        content = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        content = content.intersected(frame->rect());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        content = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        content = content.marginsRemoved(edit->textMargins());
        margin = 2;  // the line edit's own margin on either side of its text
    } else if (auto* option_button = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(option_button);
        option.text = option_button->text();
        content = style->subElementRect(QStyle::SE_RadioButtonContents, &option, option_button);
        const QRect indicator = style->subElementRect(QStyle::SE_RadioButtonIndicator, &option, option_button);
        QVERIFY(option_button->rect().contains(indicator));
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        content = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else {
        content = widget->contentsRect();
    }
    // A line edit shows a text whole only when its width plus one fits between the margins.
    const int width = metrics.horizontalAdvance(text) + (margin > 0 ? 1 : 0);
    QVERIFY2(width <= content.width() - 2 * margin,
             qPrintable(QString("%1 wide in %2").arg(width).arg(content.width() - 2 * margin)));
    QVERIFY2(metrics.height() <= content.height(),
             qPrintable(QString("%1 high in %2").arg(metrics.height()).arg(content.height())));
}

void Form1FontsTest::resultsShowWhole_data() {
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Resistor arms all alike give delta sides three times as large.
    QTest::newRow("one integer digit") << "3.333" << "9.999";
    QTest::newRow("two integer digits") << "33.333" << "99.999";
    QTest::newRow("three integer digits") << "333.333" << "999.999";
    QTest::newRow("four integer digits") << "3333.333" << "9999.999";
    QTest::newRow("five integer digits, widest") << "33333.333" << "99999.999";
    QTest::newRow("five integer digits, from 30000") << "10000" << "30000.000";
    QTest::newRow("five integer digits, negative") << "-3333.333" << "-9999.999";
    // clang-format on
}

void Form1FontsTest::resultsShowWhole() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    for (const QString& box : YBoxes()) Type(box, typed);
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    for (const QString& name : DeltaBoxes()) {
        QLineEdit* box = Box(name);
        QCOMPARE(box->text(), shown);
        const QRect ink = InkIn(box);
        const QRect field = box->rect().adjusted(1, 1, -1, -1);
        // Clear of both edges, so no glyph is cut off; as wide as the whole text; centred.
        QVERIFY2(
            ink.left() > field.left() && ink.right() < field.right(),
            qPrintable(
                QString("ink %1..%2 in %3..%4").arg(ink.left()).arg(ink.right()).arg(field.left()).arg(field.right())));
        const int width = InkWidth(shown, box->font(), box->devicePixelRatioF());
        QVERIFY2(qAbs(ink.width() - width) <= 1,
                 qPrintable(QString("%1 px of ink for %2").arg(ink.width()).arg(width)));
        QVERIFY(qAbs((ink.left() + ink.right()) - (field.left() + field.right())) <= 4);
        QVERIFY2(box->toolTip().startsWith("Calculated as "), qPrintable(box->toolTip()));  // no whole-text line
    }
}

void Form1FontsTest::showsWholeWhereTheLineEditDoes() {
    // A box's note gives its result whole where the box scrolls it. Whether it does is Qt's line
    // edit's own decision, found here by where it puts the cursor at the end of a left-aligned
    // text: further left than in a wide box once it scrolls. The window's decides alike at every
    // width about the edge, where the text area is exactly as wide as the text (scrolled) or a
    // pixel wider (whole).
    QFETCH(QString, shown);
    const QLineEdit* model = Box("delta1_txt");
    const int width = model->fontMetrics().horizontalAdvance(shown);
    const auto box = [&](int box_width) {
        auto edit = std::make_unique<QLineEdit>(shown);
        edit->setFont(model->font());
        edit->setTextMargins(model->textMargins());
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit->resize(box_width, model->height());
        (void)edit->grab();  // the line edit scrolls its text as it paints it
        return edit;
    };
    const auto cursor = [](const QLineEdit& edit) { return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const QRect unscrolled = cursor(*box(width + 100));
    int smallest_whole = 0;
    for (int box_width = width; box_width <= width + 20; ++box_width) {
        const auto edit = box(box_width);
        const bool whole = cursor(*edit) == unscrolled;
        if (whole && smallest_whole == 0) smallest_whole = box_width;
        QVERIFY2(
            ShowsWhole(*edit, edit->fontMetrics(), shown) == whole,
            qPrintable(QString("%1 px wide in a text area of %2").arg(width).arg(LineEditTextRect(*edit).width())));
    }
    QVERIFY(smallest_whole > width);
    QCOMPARE(LineEditTextRect(*box(smallest_whole)).width(), width + 1);
}

void Form1FontsTest::longTextsShowTheirStart_data() {
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six integer digits") << "-33333.334" << "-100000.002";
    QTest::newRow("eight integer digits") << "-10000000" << "-30000000.000";
    QTest::newRow("twenty integer digits") << "-1e19" << "-30000000000000000000.000";
    // clang-format on
}

void Form1FontsTest::longTextsShowTheirStart() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Typed texts longer than their boxes; the number is read, the rest is ignored.
    const QString read = typed + " Ohms, typed in full and then some";
    for (const QString& box : YBoxes()) Type(box, read);
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    // Every text here begins with a minus: ink that begins one or two pixels high is its start.
    for (const QString& name : DeltaBoxes() + YBoxes()) {
        QLineEdit* box = Box(name);
        QCOMPARE(box->text(), DeltaBoxes().contains(name) ? shown : read);
        const int height = LeftmostInkHeight(box);
        QVERIFY2(height >= 1 && height <= 2, qPrintable(QString("%1: leftmost ink %2 px high").arg(name).arg(height)));
    }
    for (const QString& name : DeltaBoxes()) {
        QVERIFY2(Box(name)->toolTip().startsWith(shown + "\n"), qPrintable(Box(name)->toolTip()));
        QCOMPARE(Description(name), Box(name)->toolTip());
    }
}

QTEST_MAIN(Form1FontsTest)
#include "form1_fonts_test.moc"
