#pragma once

// What the window's suites share: the window shown and active for each test function, its value
// boxes by side, what a screen reader reads as a box's description, and the text every control
// starts with.

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>

#include <memory>

#include "carried_faces.h"
#include "form1.h"
#include "form_fixture.h"

class Form1Suite : public FormFixture {
protected:
    /// For initTestCase: as the program, the faces it carries on Windows and its style.
    static void PrepareAsTheProgram() {
        AddCarriedFaces();
        QApplication::setStyle("Fusion");
    }
    /// For init: the window made anew and shown; false when it does not become active.
    bool OpenForm() {
        form_ = std::make_unique<Form1>();
        form_->show();
        form_->activateWindow();  // on an X server without a window manager nothing else does
        return QTest::qWaitForWindowActive(form_.get());
    }

    /// What a screen reader reads as the box's description: its note.
    QString Description(const QString& name) const {
        return QAccessible::queryAccessibleInterface(Box(name))->text(QAccessible::Description);
    }
    static QStringList DeltaBoxes() { return {"delta1_txt", "delta2_txt", "delta3_txt"}; }
    static QStringList YBoxes() { return {"Y1_txt", "Y2_txt", "Y3_txt"}; }
    static QStringList BoxesReadBy(const QString& button) { return button == "Delta" ? YBoxes() : DeltaBoxes(); }
    static QStringList BoxesWrittenBy(const QString& button) { return button == "Delta" ? DeltaBoxes() : YBoxes(); }
    QMessageBox* Message() const { return form_->findChild<QMessageBox*>("FailureMessage"); }

    /// The data of a test function that takes every control with a text: its name, the text it
    /// starts with, and a value or unit box's alignment (0 for other controls).
    static void StartingTextsData() {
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
};
