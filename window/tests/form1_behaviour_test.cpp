// What the window does as a user works it: focus and tab order, the element type, the two
// commands, the notes, undo, keys that do nothing, and every kind of failure and its message.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "failure_message.h"
#include "form1_suite.h"

class Form1BehaviourTest : public QObject, Form1Suite {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareAsTheProgram(); }
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { form_.reset(); }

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
    void rangeAdviceNamesNoNumberThatFails_data();
    void rangeAdviceNamesNoNumberThatFails();
    void longPastedText();
    void notesStayTrue();
};

void Form1BehaviourTest::initialFocusAndTabOrder() {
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

void Form1BehaviourTest::elementType_data() {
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

void Form1BehaviourTest::elementType() {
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

void Form1BehaviourTest::calculateButtons_data() {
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

void Form1BehaviourTest::calculateButtons() {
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

void Form1BehaviourTest::notesWhatTheLastCalculationRead() {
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

    // Texts beyond a double, and a zero of either sign, are told in words and numbers a user reads.
    Type("Y1_txt", "1e999");
    Type("Y2_txt", "-1e999");
    Type("Y3_txt", "-1e-400");
    QTest::mouseClick(Find("Delta"), Qt::LeftButton);
    // clang-format off
    const struct { const char* box; const char* note; } beyond[] = {
        {"Y1_txt", "Read as a number beyond the largest the calculator can hold (about 1.8e308) by the last calculation."},
        {"Y2_txt", "Read as a negative number beyond the largest the calculator can hold (about 1.8e308) by the last "
                   "calculation."},
        {"Y3_txt", "Read as 0 by the last calculation."},
    };
    // clang-format on
    for (const auto& r : beyond) {
        QCOMPARE(Box(r.box)->toolTip(), QString(r.note));
        QCOMPARE(Description(r.box), QString(r.note));
    }
}

void Form1BehaviourTest::boxesACommandDoesNotWriteKeepTheirEditing() {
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

void Form1BehaviourTest::enterAndEscapeDoNothing() {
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

void Form1BehaviourTest::failureChangesNothingAndSaysWhy_data() {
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
           "(about 1.8e308). Enter values nearer to zero. The delta values keep their previous values.";
    QTest::newRow("delta 2 beyond a double")
        << "Option2" << "Y" << QStringList{"1", "-1e999", "1"}
        << "Delta 2 is out of range, so the Y values cannot be calculated."
        << "Delta 2 is beyond the largest number the calculator can hold (about 1.8e308). Enter a number nearer to "
           "zero in Delta 2. The Y values keep their previous values.";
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

void Form1BehaviourTest::failureChangesNothingAndSaysWhy() {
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

void Form1BehaviourTest::rangeAdviceNamesNoNumberThatFails_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("input");
    const char* types[] = {"resistors", "inductors", "capacitors"};
    for (int type = 0; type < 3; ++type) {
        for (const Direction direction : {Direction::ToDelta, Direction::ToY}) {
            for (int input = 1; input <= 3; ++input) {
                const QString button = direction == Direction::ToDelta ? "Calculate Delta" : "Calculate Y";
                QTest::newRow(qPrintable(
                    QString("%1, %2, %3").arg(types[type], button, ValueCalled(direction == Direction::ToY, input))))
                    << type << static_cast<int>(direction) << input;
            }
        }
    }
}

// A value beyond a double among values of 1: the advice names the limit one way, and any other
// number it names converts when entered in that box, the other values unchanged.
void Form1BehaviourTest::rangeAdviceNamesNoNumberThatFails() {
    QFETCH(int, type);
    QFETCH(int, direction);
    QFETCH(int, input);
    const auto to = static_cast<Direction>(direction);
    const auto press = [to](CalculatorModel& model) {
        return to == Direction::ToDelta ? model.PressCalculateDelta() : model.PressCalculateY();
    };
    for (const char* beyond : {"1e999", "-1e999"}) {
        CalculatorModel model;
        model.SelectElementType(static_cast<ElementType>(type));
        const std::array<Field, 3>& read = to == Direction::ToDelta ? kYFields : kDeltaFields;
        const Field field = read[static_cast<std::size_t>(input - 1)];
        for (Field other : read) model.SetText(other, other == field ? beyond : "1");
        const Calculation failed = press(model);
        QVERIFY2(failed.error == (ConversionError{ConversionError::Cause::InputOutOfRange, input}), beyond);

        const QString box = ValueCalled(to == Direction::ToY, input);
        const QString advice = FailureMessage(*failed.error, to).advice;
        const QString limit = QString("(%1)").arg(LargestNumberText());
        QVERIFY2(advice.contains(limit) && advice.contains(box), qPrintable(advice));
        QString rest = advice;
        rest.remove(limit).remove(box);
        QRegularExpressionMatchIterator numbers =
            QRegularExpression("[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?").globalMatch(rest);
        while (numbers.hasNext()) {
            const QString number = numbers.next().captured();
            model.SetText(field, number.toStdString());
            QVERIFY2(!press(model).error, qPrintable(number + " in " + box));
        }
    }
}

void Form1BehaviourTest::longPastedText() {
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

void Form1BehaviourTest::notesStayTrue() {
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

QTEST_MAIN(Form1BehaviourTest)
#include "form1_behaviour_test.moc"
