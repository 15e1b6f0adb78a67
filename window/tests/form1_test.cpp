#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "failure_message.h"
#include "form1.h"
#include "form_fixture.h"
#include "value_text.h"
#include "window_geometry.h"

class Form1Test : public QObject, FormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void geometry_data();
    void geometry();
    void texts_data();
    void texts();
    void faceInUse();
    void fonts_data();
    void fonts();
    void applicationFontKept();
    void captionColour();
    void framesDrawOverPictures();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void initialFocusAndTabOrder();
    void elementType_data();
    void elementType();
    void calculateButtons_data();
    void calculateButtons();
    void notesWhatTheLastCalculationRead();
    void boxesACommandDoesNotWriteKeepTheirEditing();
    void enterAndEscapeDoNothing();
    void failureChangesNothingAndSaysWhy_data();
    void failureChangesNothingAndSaysWhy();
    void rangeAdviceNamesBoundsThatConvert();
    void longPastedText();
    void resultsShowWhole_data();
    void resultsShowWhole();
    void longTextsShowTheirStart_data();
    void longTextsShowTheirStart();
    void notesStayTrue();
    void oneMessageBoxServesEveryFailure();
    void boxNamesSayWhatTheyHold();
    void valueNamesFollowTheirUnitBoxes();
    void accessibleNames_data();
    void accessibleNames();
    void picturePlacesAreDescribed();

private:
    /// What a screen reader reads as the box's description: its note.
    QString Description(const QString& name) const {
        return QAccessible::queryAccessibleInterface(Box(name))->text(QAccessible::Description);
    }
    static QStringList DeltaBoxes() { return {"delta1_txt", "delta2_txt", "delta3_txt"}; }
    static QStringList YBoxes() { return {"Y1_txt", "Y2_txt", "Y3_txt"}; }
    static QStringList BoxesReadBy(const QString& button) { return button == "Delta" ? YBoxes() : DeltaBoxes(); }
    static QStringList BoxesWrittenBy(const QString& button) { return button == "Delta" ? DeltaBoxes() : YBoxes(); }
    bool Liberation() const { return QFontInfo(form_->font()).family() == "Liberation Sans"; }
    QMessageBox* Message() const { return form_->findChild<QMessageBox*>("FailureMessage"); }
};

void Form1Test::initTestCase() { QApplication::setStyle("Fusion"); }

void Form1Test::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    form_->activateWindow();  // on an X server without a window manager nothing else does
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void Form1Test::cleanup() { form_.reset(); }

void Form1Test::window() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral(DELTAY_TITLE));
    const QSize size(expected::kClientWidth, expected::kClientHeight);
    QCOMPARE(form_->size(), size);
    QCOMPARE(form_->minimumSize(), size);
    QCOMPARE(form_->maximumSize(), size);
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A tool window would not count as the last window, and closing it would not end the program.
    QVERIFY(form_->windowType() != Qt::Tool);
    QVERIFY(form_->testAttribute(Qt::WA_QuitOnClose));
    for (auto* button : form_->findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->text().contains('&'));
    }
}

void Form1Test::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("rect");
    for (const expected::Place& place : expected::kPlaces) {
        const QString name = QUtf8StringView(place.name).toString();
        QTest::newRow(qPrintable(name)) << name << QUtf8StringView(place.parent).toString()
                                        << QRect(place.x, place.y, place.width, place.height);
    }
}

void Form1Test::geometry() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, rect);
    QWidget* widget = Find(name);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), rect);
    QVERIFY(widget->isVisible());
}

void Form1Test::texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    // clang-format off
    const struct { const char* name; const char* text; int alignment; } rows[] = {
        {"Frame1", "Delta Network", 0}, {"Frame2", "Y Network", 0}, {"Frame3", "Element Type", 0},
        {"Label1", "1", 0}, {"Label2", "2", 0}, {"Label3", "3", 0},
        {"Label4", "1", 0}, {"Label5", "2", 0}, {"Label6", "3", 0},
        {"delta1_txt", "3.000", centred}, {"delta2_txt", "3.000", centred}, {"delta3_txt", "3.000", centred},
        {"Y1_txt", "1.000", centred}, {"Y2_txt", "1.000", centred}, {"Y3_txt", "1.000", centred},
        {"Text1", "Ohms", left}, {"Text2", "Ohms", left}, {"Text3", "Ohms", left},
        {"Text4", "Ohms", left}, {"Text5", "Ohms", left}, {"Text6", "Ohms", left},
        {"Delta", "Calculate Delta", 0}, {"Y", "Calculate Y", 0},
        {"Option1", "    Resistor", 0}, {"Option2", "    Inductor", 0}, {"Option3", "    Capacitor", 0},
    };
    // clang-format on
    for (const auto& r : rows) QTest::newRow(r.name) << r.name << r.text << r.alignment;
}

void Form1Test::texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QWidget* widget = Find(name);
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(frame->title(), text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(int(edit->alignment()), alignment);
        QVERIFY(!edit->isReadOnly());
    } else {
        QCOMPARE(qobject_cast<QAbstractButton*>(widget)->text(), text);
    }
    QCOMPARE(Find<QRadioButton>("Option1")->isChecked(), true);
    QCOMPARE(Find<QRadioButton>("Option2")->isChecked(), false);
    QCOMPARE(Find<QRadioButton>("Option3")->isChecked(), false);
}

void Form1Test::faceInUse() {
    // Set where the tests run with one face as the only font: that face is the one shown.
    const QString expected = qEnvironmentVariable("EXPECTED_FONT_FAMILY");
    if (expected.isEmpty()) QSKIP("no face expected");
    for (const char* name : {"Frame1", "Option3", "Label1", "delta1_txt", "Text1", "Delta"}) {
        QVERIFY2(QFontInfo(Find(name)->font()).family().startsWith(expected), name);
    }
}

void Form1Test::fonts_data() {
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

void Form1Test::fonts() {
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

void Form1Test::applicationFontKept() {
    // The window takes the boxes' font as the application's while it makes its controls; the
    // failure message and the notes are shown in the application's own.
    const QFont before = QApplication::font();
    const Form1 another;
    QCOMPARE(QApplication::font(), before);
}

void Form1Test::captionColour() {
    const QColor caption(64, 0, 0);
    const QImage image = form_->grab().toImage();
    const auto count = [&image](QRect area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    };
    for (const char* name : {"Frame1", "Frame2", "Frame3"}) {
        auto* frame = Find<QGroupBox>(name);
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        QVERIFY2(count(label.translated(frame->pos()), caption) > 10, name);
    }
    for (const char* name : {"Label1", "Label6", "Option1", "Option3"}) {
        QWidget* widget = Find(name);
        const QRect area(widget->mapTo(form_.get(), QPoint()), widget->size());
        QVERIFY2(count(area, caption) == 0, name);
        QVERIFY2(count(area, widget->palette().color(QPalette::WindowText)) > 0, name);
    }
    QCOMPARE(Box("delta1_txt")->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
}

void Form1Test::framesDrawOverPictures() {
    // Later siblings are drawn over earlier ones.
    const QObjectList& children = form_->children();
    const auto frame3 = children.indexOf(Find("Frame3"));
    QVERIFY(children.indexOf(Find("Image2")) < frame3);
    QVERIFY(children.indexOf(Find("Image3")) < frame3);
    QVERIFY(Find("Frame3")->geometry().intersects(Find("Image2")->geometry()));
    QVERIFY(Find("Frame3")->geometry().intersects(Find("Image3")->geometry()));
}

void Form1Test::textsFitTheirControls_data() { texts_data(); }

void Form1Test::textsFitTheirControls() {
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

void Form1Test::initialFocusAndTabOrder() {
    QCOMPARE(QApplication::focusWidget(), Find("delta1_txt"));
    const QStringList order{"Y1_txt", "Delta", "Y",          "Option1",    "Text1",  "Text2",  "Text3",     "Text4",
                            "Text5",  "Text6", "delta2_txt", "delta3_txt", "Y2_txt", "Y3_txt", "delta1_txt"};
    for (const QString& next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), *it);
    }
    for (const char* name : {"Frame1", "Frame2", "Frame3", "Label1", "Label4", "Image2", "Image3"}) {
        QCOMPARE(Find(name)->focusPolicy(), Qt::NoFocus);
    }
}

void Form1Test::elementType_data() {
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("unit");
    QTest::newRow("mouse on Option3") << "mouse" << "Option3" << "pF";
    QTest::newRow("mouse on Option2") << "mouse" << "Option2" << "nH";
    QTest::newRow("mouse back on Option1") << "mouse" << "Option1" << "Ohms";
    QTest::newRow("space on Option3") << "space" << "Option3" << "pF";
    QTest::newRow("arrow down from Option1") << "down" << "Option2" << "nH";
    // clang-format on
}

void Form1Test::elementType() {
    QFETCH(QString, how);
    QFETCH(QString, option);
    QFETCH(QString, unit);
    // Values typed and units edited beforehand: the values stay, every unit is rewritten.
    Type("delta2_txt", "7");
    Type("Text3", "kOhm");
    if (option == "Option1") QTest::mouseClick(Find("Option3"), Qt::LeftButton);
    if (how == "mouse") {
        QTest::mouseClick(Find(option), Qt::LeftButton);
    } else if (how == "space") {
        Find(option)->setFocus();
        QTest::keyClick(Find(option), Qt::Key_Space);
    } else {
        Find("Option1")->setFocus();
        QTest::keyClick(Find("Option1"), Qt::Key_Down);
    }
    QVERIFY(Find<QRadioButton>(option)->isChecked());
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"}) QCOMPARE(Box(name)->text(), unit);
    QCOMPARE(Box("delta2_txt")->text(), QString("7"));
    QCOMPARE(Box("delta1_txt")->text(), QString("3.000"));
    QCOMPARE(Box("Y1_txt")->text(), QString("1.000"));
}

void Form1Test::calculateButtons_data() {
    // clang-format off
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("resistor delta from 1 2 3") << "Option1" << "Delta" << QStringList{"1", "2", "3"}
                                               << QStringList{"5.500", "11.000", "3.667"};
    QTest::newRow("inductor Y from 10 20 30") << "Option2" << "Y" << QStringList{"10", "20", "30"}
                                              << QStringList{"5.000", "10.000", "3.333"};
    QTest::newRow("capacitor delta from 1 2 3") << "Option3" << "Delta" << QStringList{"1", "2", "3"}
                                                << QStringList{"0.500", "1.000", "0.333"};
    QTest::newRow("capacitor Y from 3 3 3") << "Option3" << "Y" << QStringList{"3", "3", "3"}
                                            << QStringList{"9.000", "9.000", "9.000"};
    // clang-format on
}

void Form1Test::calculateButtons() {
    QFETCH(QString, option);
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    const QStringList from = BoxesReadBy(button);
    const QStringList to = BoxesWrittenBy(button);
    QTest::mouseClick(Find(option), Qt::LeftButton);
    for (int k = 0; k < 3; ++k) Type(from[k], typed[k]);
    QTest::mouseClick(Find(button), Qt::LeftButton);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(Box(to[k])->text(), expected[k]);
        QCOMPARE(Box(from[k])->text(), typed[k]);
    }
}

void Form1Test::notesWhatTheLastCalculationRead() {
    Type("Y1_txt", "10k");
    Type("Y2_txt", "1,5");
    Type("Y3_txt", "1");
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    // clang-format off
    const struct { const char* box; const char* note; } rows[] = {
        {"Y1_txt", "Read as 10 by the last calculation."},
        {"Y2_txt", "Read as 1 by the last calculation."},
        {"Y3_txt", "Read as 1 by the last calculation."},
        {"delta1_txt", "Calculated as 21 by the last calculation, for resistors."},
        {"delta2_txt", "Calculated as 2.1 by the last calculation, for resistors."},
        {"delta3_txt", "Calculated as 21 by the last calculation, for resistors."},
    };
    // clang-format on
    for (const auto& r : rows) {
        QCOMPARE(Box(r.box)->toolTip(), QString(r.note));
        QCOMPARE(Description(r.box), QString(r.note));
    }
    QCOMPARE(Box("delta2_txt")->text(), QString("2.100"));

    Find<QRadioButton>("Option3")->click();
    Type("Y1_txt", "0.000001");
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    QCOMPARE(Box("delta1_txt")->text(), QString("0.000"));
    QCOMPARE(Box("delta1_txt")->toolTip(),
             QString("Calculated as 4.99999750000125e-07 by the last calculation, for capacitors."));
}

void Form1Test::boxesACommandDoesNotWriteKeepTheirEditing() {
    Type("Y1_txt", "2");
    Type("Text1", "kOhm");
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    QCOMPARE(Box("delta1_txt")->text(), QString("5.000"));
    for (const char* name : {"Y1_txt", "Text1"}) QVERIFY2(Box(name)->isUndoAvailable(), name);
    QVERIFY(!Box("delta1_txt")->isUndoAvailable());
    QTest::mouseClick(Find("Option2"), Qt::LeftButton);
    QVERIFY(Box("Y1_txt")->isUndoAvailable());
    QCOMPARE(Box("Text1")->text(), QString("nH"));

    // An undone edit is an edit too: the next calculation reads what the box shows.
    Box("Y1_txt")->setFocus();
    while (Box("Y1_txt")->isUndoAvailable()) QTest::keyClick(Box("Y1_txt"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Box("Y1_txt")->text(), QString("1.000"));
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    QCOMPARE(Box("delta1_txt")->text(), QString("3.000"));
}

void Form1Test::enterAndEscapeDoNothing() {
    Type("Y2_txt", "2");
    for (const char* box : {"Y2_txt", "delta1_txt", "Text1"}) {
        QTest::keyClick(Box(box), Qt::Key_Return);
        QTest::keyClick(Box(box), Qt::Key_Enter);
        QTest::keyClick(Box(box), Qt::Key_Escape);
    }
    Find("Y")->setFocus();
    QTest::keyClick(Find("Y"), Qt::Key_Escape);
    QCOMPARE(Box("delta1_txt")->text(), QString("3.000"));
    QCOMPARE(Box("Y1_txt")->text(), QString("1.000"));
    QVERIFY(form_->isVisible());
}

void Form1Test::failureChangesNothingAndSaysWhy_data() {
    // clang-format off
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("advice");
    QTest::newRow("resistor, Y 2 zero")
        << "Option1" << "Delta" << QStringList{"1", "0", "3"}
        << "Y 2 is zero, so the delta values cannot be calculated."
        << "Enter a number other than zero in Y 2; a text that does not begin with a number counts as zero. "
           "The delta values keep their previous values.";
    QTest::newRow("capacitor, delta 3 unreadable")
        << "Option3" << "Y" << QStringList{"1", "2", "none"}
        << "Delta 3 is zero, so the Y values cannot be calculated."
        << "Enter a number other than zero in Delta 3; a text that does not begin with a number counts as zero. "
           "The Y values keep their previous values.";
    QTest::newRow("resistor, delta sum zero")
        << "Option1" << "Y" << QStringList{"2", "3", "-5"}
        << "The three delta values add up to zero, so the Y values cannot be calculated."
        << "Change the delta values so that they no longer add up to zero. The Y values keep their previous values.";
    QTest::newRow("capacitor, Y sum zero")
        << "Option3" << "Delta" << QStringList{"1", "-1", "0"}
        << "The three Y values add up to zero, so the delta values cannot be calculated."
        << "Change the Y values so that they no longer add up to zero. The delta values keep their previous values.";
    QTest::newRow("resistor, Y 1 and Y 3 zero: the first is named")
        << "Option1" << "Delta" << QStringList{"0", "2", "0"}
        << "Y 1 is zero, so the delta values cannot be calculated."
        << "Enter a number other than zero in Y 1; a text that does not begin with a number counts as zero. "
           "The delta values keep their previous values.";
    QTest::newRow("product too large")
        << "Option1" << "Delta" << QStringList{"1e300", "1e300", "1"}
        << "A value is out of range, so the delta values cannot be calculated."
        << "A product or sum formed from the Y values is beyond the largest number the calculator can hold "
           "(about 1.8e308). Enter smaller values. The delta values keep their previous values.";
    QTest::newRow("delta 2 beyond a double")
        << "Option2" << "Y" << QStringList{"1", "-1e999", "1"}
        << "Delta 2 is out of range, so the Y values cannot be calculated."
        << "Delta 2 is beyond the largest number the calculator can hold (about 1.8e308). Enter a number between "
           "-1.7e308 and 1.7e308 in Delta 2. The Y values keep their previous values.";
    QTest::newRow("resistor, Y 1 too close to zero")
        << "Option1" << "Delta" << QStringList{"1e-300", "1e5", "1e5"}
        << "Y 1 is too close to zero, so the delta values cannot be calculated."
        << "Dividing by Y 1 gives a number beyond the largest the calculator can hold (about 1.8e308). Enter a "
           "number further from zero in Y 1. The delta values keep their previous values.";
    QTest::newRow("capacitor, Y sum too close to zero")
        << "Option3" << "Delta" << QStringList{"1e154", "-1e154", "1e-200"}
        << "The three Y values add up to almost zero, so the delta values cannot be calculated."
        << "Dividing by their sum gives a number beyond the largest the calculator can hold (about 1.8e308). "
           "Change the Y values so that their sum is further from zero. The delta values keep their previous values.";
    // clang-format on
}

void Form1Test::failureChangesNothingAndSaysWhy() {
    QFETCH(QString, option);
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(QString, text);
    QFETCH(QString, advice);
    const QStringList from = BoxesReadBy(button);
    const QStringList to = BoxesWrittenBy(button);
    QTest::mouseClick(Find(option), Qt::LeftButton);
    for (int k = 0; k < 3; ++k) Type(to[k], QString("old %1").arg(k));
    for (int k = 0; k < 3; ++k) Type(from[k], typed[k]);
    Find(button)->setFocus();
    QTest::keyClick(Find(button), Qt::Key_Space);

    for (int k = 0; k < 3; ++k) {
        QCOMPARE(Box(to[k])->text(), QString("old %1").arg(k));
        QCOMPARE(Box(from[k])->text(), typed[k]);
    }
    QMessageBox* message = Message();
    QVERIFY(message != nullptr);
    QVERIFY(message->isVisible());
    QCOMPARE(message->windowModality(), Qt::WindowModal);
    QCOMPARE(message->windowTitle(), QStringLiteral(DELTAY_TITLE));
    QCOMPARE(message->icon(), QMessageBox::Warning);
    QCOMPARE(message->text(), text);
    QCOMPARE(message->informativeText(), advice);

    // A keyboard user dismisses it with Enter and is back where they were.
    QCOMPARE(message->defaultButton(), message->button(QMessageBox::Ok));
    QCOMPARE(message->escapeButton(), message->button(QMessageBox::Ok));
    QTest::keyClick(message, Qt::Key_Return);
    QTRY_VERIFY(!Message()->isVisible());
    // The window gets its focus back on the button when it is active again.
    QCOMPARE(form_->focusWidget(), Find(button));
    Type(from[1], "1");
    Type(from[2], "1");
    Type(from[0], "1");
    QTest::mouseClick(Find(button), Qt::LeftButton);
    QVERIFY(!Message()->isVisible());
    QVERIFY(!Box(to[0])->text().startsWith("old"));
}

// The bounds the range advice gives are numbers the calculator reads and converts.
void Form1Test::rangeAdviceNamesBoundsThatConvert() {
    const QString advice = FailureMessage({ConversionError::Cause::InputOutOfRange, 1}, Direction::ToY).advice;
    const QRegularExpressionMatch bounds = QRegularExpression("between (\\S+) and (\\S+) in").match(advice);
    QVERIFY2(bounds.hasMatch(), qPrintable(advice));
    for (const QString& bound : {bounds.captured(1), bounds.captured(2)}) {
        const std::variant<YValues, ConversionError> result =
            CalculateY(ElementType::Resistor, {ReadValue(bound.toStdString()), 1, 1});
        QVERIFY2(std::holds_alternative<YValues>(result), qPrintable(bound));
    }
}

void Form1Test::longPastedText() {
    const QString pasted = "2" + QString(200000, '0') + "e-200000 Ohms";
    QApplication::clipboard()->setText(pasted);
    QLineEdit* edit = Box("Y2_txt");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), pasted);
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    QCOMPARE(Box("delta1_txt")->text(), QString("2.500"));
    QCOMPARE(edit->text(), pasted);
}

namespace {

/// The bounding box of the ink in an area of an image (pixels much darker than white), in the
/// image's own coordinates: on a scaled screen its device pixels are mapped back.
QRect InkRect(const QImage& image, QRect area) {
    const qreal ratio = image.devicePixelRatio();
    QRect ink;
    for (int y = qCeil(area.top() * ratio); y < (area.bottom() + 1) * ratio; ++y) {
        for (int x = qCeil(area.left() * ratio); x < (area.right() + 1) * ratio; ++x) {
            if (image.pixelColor(x, y).lightness() < 160) ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isNull() || ratio == 1) return ink;
    return QRect(QPoint(qFloor(ink.left() / ratio), qFloor(ink.top() / ratio)),
                 QPoint(qFloor(ink.right() / ratio), qFloor(ink.bottom() / ratio)));
}

/// The bounding box of the text's ink inside a box, inside its frame.
QRect InkIn(QLineEdit* box) { return InkRect(box->grab().toImage(), box->rect().adjusted(1, 1, -1, -1)); }

/// How many rows the leftmost column of ink spans: 1 or 2 for a minus sign, more for a digit.
int LeftmostInkHeight(QLineEdit* box) {
    const QImage image = box->grab().toImage();
    const QRect field = box->rect().adjusted(1, 1, -1, -1);
    for (int x = field.left(); x <= field.right(); ++x) {
        QRect column;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            if (image.pixelColor(x, y).lightness() < 160) column |= QRect(x, y, 1, 1);
        }
        if (!column.isNull()) return column.height();
    }
    return 0;
}

/// The width of a text's ink when drawn on its own in a font, at a device pixel ratio.
int InkWidth(const QString& text, const QFont& font, qreal ratio) {
    QImage image(QSize(200, 40) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(20, 30), text);
    painter.end();
    return InkRect(image, QRect(0, 0, 200, 40)).width();
}

// The memory the program holds: with the GNU C library, the bytes its allocator has handed out
// and not had back, in every arena and in blocks of their own (mallinfo2), which is what a box
// or window made for each failure would leave behind. The process's resident size would also
// count what the allocator keeps after a free, and under qemu-user it is the emulator's own:
// there its translated code grows it by megabytes as the program first runs a path.
// Elsewhere on Linux, the resident size is what there is.
qint64 HeldBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#else
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
#endif
}

}  // namespace

void Form1Test::resultsShowWhole_data() {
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

void Form1Test::resultsShowWhole() {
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

void Form1Test::longTextsShowTheirStart_data() {
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six integer digits") << "-33333.334" << "-100000.002";
    QTest::newRow("eight integer digits") << "-10000000" << "-30000000.000";
    QTest::newRow("twenty integer digits") << "-1e19" << "-30000000000000000000.000";
    // clang-format on
}

void Form1Test::longTextsShowTheirStart() {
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

void Form1Test::notesStayTrue() {
    Type("Y2_txt", "2");
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    QCOMPARE(Box("delta1_txt")->toolTip(), QString("Calculated as 2.5 by the last calculation, for resistors."));
    // A later change of element type keeps the values, and the note still says what they were
    // calculated for.
    Find<QRadioButton>("Option2")->click();
    QCOMPARE(Box("delta1_txt")->text(), QString("2.500"));
    QCOMPARE(Description("delta1_txt"), QString("Calculated as 2.5 by the last calculation, for resistors."));

    // A failed calculation: the boxes it would have written keep texts it did not make.
    Type("Y2_txt", "0");
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    QVERIFY(Message()->isVisible());
    QTest::keyClick(Message(), Qt::Key_Return);
    QTRY_VERIFY(!Message()->isVisible());
    for (const QString& name : DeltaBoxes()) {
        QCOMPARE(Box(name)->toolTip(), QString());
        QCOMPARE(Description(name), QString());
    }
    QCOMPARE(Box("Y2_txt")->toolTip(), QString("Read as 0 by the last calculation."));

    // An edited box drops its note; the others still hold what the calculation read.
    Type("Y2_txt", "5");
    QCOMPARE(Box("Y2_txt")->toolTip(), QString());
    QCOMPARE(Description("Y2_txt"), QString());
    QCOMPARE(Box("Y1_txt")->toolTip(), QString("Read as 1 by the last calculation."));
}

void Form1Test::oneMessageBoxServesEveryFailure() {
    Type("Y2_txt", "0");
    const auto fail = [this] {
        Find<QPushButton>("Delta")->click();
        QVERIFY(Message()->isVisible());
        QTest::keyClick(Message(), Qt::Key_Return);
        QVERIFY(!Message()->isVisible());
        // What the windowing system sends back is handled, as the event loop would.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    fail();
    const auto windows = QApplication::topLevelWidgets().size();
    const qint64 after_first = HeldBytes();
    // The memory held is read on Linux; elsewhere a few rounds show that the box is reused.
#ifdef Q_OS_LINUX
    constexpr int kRounds = 2000;
#else
    constexpr int kRounds = 20;
#endif
    for (int k = 0; k < kRounds; ++k) fail();
    QCOMPARE(form_->findChildren<QMessageBox*>().size(), 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer has an allocator of its own, which holds freed memory back");
#endif
#ifndef Q_OS_LINUX
    QSKIP("the memory held is read on Linux alone");
#endif
    // Qt's own bookkeeping of each window activation (under 200 bytes a round) stays far below.
    const qint64 grown = HeldBytes() - after_first;
    QVERIFY2(grown < 1024 * 1024, qPrintable(QString("grew by %1 bytes").arg(grown)));
}

void Form1Test::boxNamesSayWhatTheyHold() {
    // A value box is first called what the failure message calls it, then by the unit its unit
    // box shows, then by its place; a unit box says whose unit it is.
    // clang-format off
    const struct { const char* box; const char* name; } rows[] = {
        {"delta1_txt", "Delta 1 in Ohms, between terminals 1 and 3"},
        {"delta2_txt", "Delta 2 in Ohms, between terminals 2 and 3"},
        {"delta3_txt", "Delta 3 in Ohms, between terminals 1 and 2"},
        {"Y1_txt", "Y 1 in Ohms, arm from terminal 1 to the centre"},
        {"Y2_txt", "Y 2 in Ohms, arm from terminal 2 to the centre"},
        {"Y3_txt", "Y 3 in Ohms, arm from terminal 3 to the centre"},
        {"Text1", "Delta 1 unit"}, {"Text2", "Delta 2 unit"}, {"Text3", "Delta 3 unit"},
        {"Text4", "Y 1 unit"}, {"Text5", "Y 2 unit"}, {"Text6", "Y 3 unit"},
    };
    // clang-format on
    for (const auto& r : rows) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(Find(r.box));
        QCOMPARE(interface->role(), QAccessible::EditableText);
        QCOMPARE(interface->text(QAccessible::Name), QString(r.name));
    }
}

void Form1Test::valueNamesFollowTheirUnitBoxes() {
    const auto name = [](QWidget* box) { return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name); };
    Find<QRadioButton>("Option2")->click();
    QCOMPARE(name(Find("Y2_txt")), QString("Y 2 in nH, arm from terminal 2 to the centre"));
    // The unit box is free text: the value box carries whatever it shows, or nothing.
    Type("Text5", "kOhm");
    QCOMPARE(name(Find("Y2_txt")), QString("Y 2 in kOhm, arm from terminal 2 to the centre"));
    Type("Text1", "  ");
    QCOMPARE(name(Find("delta1_txt")), QString("Delta 1, between terminals 1 and 3"));
    QCOMPARE(name(Find("Y1_txt")), QString("Y 1 in nH, arm from terminal 1 to the centre"));
}

void Form1Test::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<int>("role");
    // clang-format off
    const struct { const char* name; const char* accessible; int role; } rows[] = {
        {"Delta", "Calculate Delta", QAccessible::Button},
        {"Y", "Calculate Y", QAccessible::Button},
        {"Option1", "Resistor", QAccessible::RadioButton},
        {"Option2", "Inductor", QAccessible::RadioButton},
        {"Option3", "Capacitor", QAccessible::RadioButton},
        {"Frame1", "Delta Network", QAccessible::Grouping},
        {"Frame2", "Y Network", QAccessible::Grouping},
        {"Frame3", "Element Type", QAccessible::Grouping},
    };
    // clang-format on
    for (const auto& r : rows) QTest::newRow(r.name) << r.name << r.accessible << r.role;
}

void Form1Test::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, accessible);
    QFETCH(int, role);
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(Find(name));
    QVERIFY(interface != nullptr);
    QCOMPARE(interface->text(QAccessible::Name), accessible);
    QCOMPARE(int(interface->role()), role);
}

void Form1Test::picturePlacesAreDescribed() {
    // clang-format off
    const struct { const char* name; const char* accessible; QStringList mentions; } rows[] = {
        {"Image2", "Delta network schematic", {"Delta 3 joins terminals 1 and 2", "delta 1 joins terminals 1 and 3",
                                               "delta 2 joins terminals 2 and 3", "grounded"}},
        {"Image3", "Y network schematic", {"Arm 1 runs from terminal 1", "arm 2 from terminal 2",
                                           "arm 3 from terminal 3 to the centre", "grounded"}},
    };
    // clang-format on
    for (const auto& r : rows) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(Find(r.name));
        QCOMPARE(interface->text(QAccessible::Name), QString(r.accessible));
        QCOMPARE(interface->role(), QAccessible::Graphic);
        for (const QString& mention : r.mentions) {
            QVERIFY2(interface->text(QAccessible::Description).contains(mention), qPrintable(mention));
        }
    }
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
