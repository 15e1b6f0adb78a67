// The window's controls: where each stands in which container, the text each starts with, the
// window's own size and hints, the captions' colour and what is drawn over what.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "form1_suite.h"
#include "window_geometry.h"

class Form1LayoutTest : public QObject, Form1Suite {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareAsTheProgram(); }
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { form_.reset(); }

    void window();
    void geometry_data();
    void geometry();
    void texts_data();
    void texts();
    void captionColour();
    void framesDrawOverPictures();
};

void Form1LayoutTest::window() {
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

void Form1LayoutTest::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("rect");
    for (const expected::Place& place : expected::kPlaces) {
        const QString name = QUtf8StringView(place.name).toString();
        QTest::newRow(qPrintable(name)) << name << QUtf8StringView(place.parent).toString()
                                        << QRect(place.x, place.y, place.width, place.height);
    }
}

void Form1LayoutTest::geometry() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, rect);
    QWidget* widget = Find(name);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), rect);
    QVERIFY(widget->isVisible());
}

void Form1LayoutTest::texts_data() { StartingTextsData(); }

void Form1LayoutTest::texts() {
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

void Form1LayoutTest::captionColour() {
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

void Form1LayoutTest::framesDrawOverPictures() {
    // Later siblings are drawn over earlier ones.
    const QObjectList& children = form_->children();
    const auto frame3 = children.indexOf(Find("Frame3"));
    QVERIFY(children.indexOf(Find("Image2")) < frame3);
    QVERIFY(children.indexOf(Find("Image3")) < frame3);
    QVERIFY(Find("Frame3")->geometry().intersects(Find("Image2")->geometry()));
    QVERIFY(Find("Frame3")->geometry().intersects(Find("Image3")->geometry()));
}

QTEST_MAIN(Form1LayoutTest)
#include "form1_layout_test.moc"
