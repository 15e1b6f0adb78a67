// The window on Windows' own platform, seen from inside the program: what Qt and the platform
// library leave on the native window, and the bold captions as the system's font engine
// draws them. Runs with -platform windows.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "carried_faces.h"
#include "form1.h"

class NativeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleBarIconIsTheProgramsIcon();
    void ownerStaysHiddenWhenShownAgain_data();
    void ownerStaysHiddenWhenShownAgain();
    void framesEdgesDoNotSize();
    void boldTextIsDrawnBold_data();
    void boldTextIsDrawnBold();

private:
    HWND Handle() const { return reinterpret_cast<HWND>(form_->winId()); }

    std::unique_ptr<Form1> form_;
};

void NativeWindowTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QString("windows"));
    AddCarriedFaces();
    QApplication::setStyle("Fusion");
}

void NativeWindowTest::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void NativeWindowTest::cleanup() { form_.reset(); }

void NativeWindowTest::titleBarIconIsTheProgramsIcon() {
    const auto small = reinterpret_cast<HICON>(SendMessageW(Handle(), WM_GETICON, ICON_SMALL, 0));
    const auto big = reinterpret_cast<HICON>(SendMessageW(Handle(), WM_GETICON, ICON_BIG, 0));
    QVERIFY(small != nullptr);
    QVERIFY(big != nullptr);
    const QImage shown = QImage::fromHICON(big).convertToFormat(QImage::Format_RGB32);
    const QImage icon = QImage(":/delta-y.xpm").convertToFormat(QImage::Format_RGB32);
    if (shown.size() != icon.size()) QSKIP("the system's icon size is not the icon's own 32 x 32");
    QCOMPARE(shown, icon);
}

void NativeWindowTest::ownerStaysHiddenWhenShownAgain_data() {
    QTest::addColumn<int>("times");
    QTest::newRow("first show") << 0;
    QTest::newRow("hidden and shown again") << 1;
    QTest::newRow("three times") << 3;
}

void NativeWindowTest::ownerStaysHiddenWhenShownAgain() {
    QFETCH(int, times);
    for (int k = 0; k < times; ++k) {
        form_->hide();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    const HWND owner = GetWindow(Handle(), GW_OWNER);
    QVERIFY(owner != nullptr);
    QVERIFY(!IsWindowVisible(owner));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    QVERIFY(!(ex_style & WS_EX_APPWINDOW));
    QVERIFY(!(ex_style & WS_EX_TOOLWINDOW));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    QVERIFY(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)));
    QVERIFY(style & WS_SYSMENU);
}

void NativeWindowTest::framesEdgesDoNotSize() {
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    const int middle_x = (frame.left + frame.right) / 2;
    const int middle_y = (frame.top + frame.bottom) / 2;
    const POINT edges[] = {
        {frame.right - 1, middle_y},         {frame.left, middle_y},  {middle_x, frame.bottom - 1},
        {frame.right - 1, frame.bottom - 1}, {frame.left, frame.top},
    };
    for (const POINT& at : edges) {
        const auto hit = SendMessageW(Handle(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
        QVERIFY2(hit < HTLEFT || hit > HTBOTTOMRIGHT, qPrintable(QString("sizing edge at %1, %2").arg(at.x).arg(at.y)));
    }
}

void NativeWindowTest::boldTextIsDrawnBold_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Frame1", "Frame2", "Frame3", "Option1", "Option2", "Option3", "Label1", "Label2",
                             "Label3", "Label4", "Label5", "Label6"}) {
        QTest::newRow(name) << name;
    }
}

// A caption as the window draws it in its bold font, against the same caption in the same face
// and size drawn regular: a real bold has wider strokes and covers clearly more of the surface
// (1.2 to 1.45 times, measured with Liberation Sans at 96, 144 and 192 dpi under Wine), while a
// face without a bold at that size is drawn alike both times (1.00). Coverage is summed in
// linear light, so that a smoothed edge counts for what it covers whether or not the system
// smooths a weight at that size.
void NativeWindowTest::boldTextIsDrawnBold() {
    QFETCH(QString, name);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QVERIFY(widget->font().bold());
    QRect text = widget->rect();
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        text = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    } else if (auto* button = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        text = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    }
    const auto linear = [](int grey) { return std::pow(grey / 255.0, 2.2); };
    const double surface = linear(qGray(widget->palette().color(QPalette::Window).rgb()));
    const double ink = linear(qGray(widget->palette().color(widget->foregroundRole()).rgb()));
    const auto coverage = [&] {
        const QImage image = widget->grab(text).toImage();
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += std::clamp((surface - linear(qGray(image.pixel(x, y)))) / (surface - ink), 0.0, 1.0);
        return sum / (image.devicePixelRatio() * image.devicePixelRatio());
    };
    const QFont shown = widget->font();
    const double bold = coverage();
    QFont regular = shown;
    regular.setWeight(QFont::Normal);
    widget->setFont(regular);
    const double normal = coverage();
    QVERIFY2(normal > 0, "the regular caption shows no ink");
    qInfo("%s in %s %d px: covers %.1f px bold, %.1f px regular (%.2f)", qPrintable(name),
          qPrintable(QFontInfo(shown).family()), shown.pixelSize(), bold, normal, bold / normal);
    QVERIFY2(bold >= 1.15 * normal, qPrintable(QString("bold covers %1 times what regular covers").arg(bold / normal)));
}

QTEST_MAIN(NativeWindowTest)
#include "native_window_test.moc"
