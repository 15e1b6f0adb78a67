#pragma once

// The window under test, made anew for each test function, and how a test reaches and types
// into its controls.

#include <QLineEdit>
#include <QTest>

#include <memory>

#include "form1.h"

class FormFixture {
protected:
    /// The control of that name; a name the window lacks ends the test run.
    template <class T = QWidget>
    T* Find(const QString& name) const {
        auto* widget = form_->findChild<T*>(name);
        if (widget == nullptr) qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit* Box(const QString& name) const { return Find<QLineEdit>(name); }

    /// Replaces a box's text as a user does: into the box, all of it selected and deleted, then
    /// the new text typed.
    void Type(const QString& box, const QString& text) const {
        QLineEdit* edit = Box(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<Form1> form_;
};
