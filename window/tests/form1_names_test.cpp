// What assistive technology reads as each control's name and role, and the schematics'
// descriptions.
#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "form1_suite.h"

class Form1NamesTest : public QObject, Form1Suite {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareAsTheProgram(); }
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { form_.reset(); }

    void boxNamesSayWhatTheyHold();
    void valueNamesFollowTheirUnitBoxes();
    void accessibleNames_data();
    void accessibleNames();
    void picturePlacesAreDescribed();
};

void Form1NamesTest::boxNamesSayWhatTheyHold() {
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

void Form1NamesTest::valueNamesFollowTheirUnitBoxes() {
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

void Form1NamesTest::accessibleNames_data() {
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

void Form1NamesTest::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, accessible);
    QFETCH(int, role);
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(Find(name));
    QVERIFY(interface != nullptr);
    QCOMPARE(interface->text(QAccessible::Name), accessible);
    QCOMPARE(int(interface->role()), role);
}

void Form1NamesTest::picturePlacesAreDescribed() {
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

QTEST_MAIN(Form1NamesTest)
#include "form1_names_test.moc"
