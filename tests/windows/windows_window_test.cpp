// The window on Windows' own platform, seen from inside the program: what Qt and the window's
// Windows part leave on the native window. Runs with -platform windows.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <windows.h>

#include <memory>

#include "form1.h"

// Checks the native window behind a Form1 through Win32 calls: its icons, owner, style bits and
// hit-test answers. Qt Test calls init and cleanup around each test function and each data row, so
// every row gets a newly shown form and no window state carries over.
class WindowsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleBarIconIsTheProgramsIcon();
    void ownerStaysHiddenWhenShownAgain_data();
    void ownerStaysHiddenWhenShownAgain();
    void framesEdgesDoNotSize();

private:
    // Asked for anew at each use, because Qt may replace the native window during the widget's
    // life.
    HWND Handle() const { return reinterpret_cast<HWND>(form_->winId()); }

    std::unique_ptr<Form1> form_;
};

void WindowsWindowTest::initTestCase() {
    // A failure here keeps Qt Test from running any of the test functions.
    QCOMPARE(QGuiApplication::platformName(), QString("windows"));
    QApplication::setStyle("Fusion");
}

void WindowsWindowTest::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void WindowsWindowTest::cleanup() { form_.reset(); }

void WindowsWindowTest::titleBarIconIsTheProgramsIcon() {
    const auto small = reinterpret_cast<HICON>(SendMessageW(Handle(), WM_GETICON, ICON_SMALL, 0));
    const auto big = reinterpret_cast<HICON>(SendMessageW(Handle(), WM_GETICON, ICON_BIG, 0));
    QVERIFY(small != nullptr);
    QVERIFY(big != nullptr);
    const QImage shown = QImage::fromHICON(big).convertToFormat(QImage::Format_RGB32);
    const QImage icon = QImage(":/delta-y.xpm").convertToFormat(QImage::Format_RGB32);
    // Pixels can be compared only at equal size, as a scaled icon would differ.
    if (shown.size() != icon.size()) QSKIP("the system's icon size is not the icon's own 32 x 32");
    QCOMPARE(shown, icon);
}

void WindowsWindowTest::ownerStaysHiddenWhenShownAgain_data() {
    QTest::addColumn<int>("times");
    // With 0 the loop does not run, so only the show from init is checked.
    QTest::newRow("first show") << 0;
    QTest::newRow("hidden and shown again") << 1;
    QTest::newRow("three times") << 3;
}

void WindowsWindowTest::ownerStaysHiddenWhenShownAgain() {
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
    // This style would force a task-bar entry despite the hidden owner.
    QVERIFY(!(ex_style & WS_EX_APPWINDOW));
    QVERIFY(!(ex_style & WS_EX_TOOLWINDOW));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    QVERIFY(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)));
    QVERIFY(style & WS_SYSMENU);
}

void WindowsWindowTest::framesEdgesDoNotSize() {
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    const int middle_x = (frame.left + frame.right) / 2;
    const int middle_y = (frame.top + frame.bottom) / 2;
    // A RECT's right and bottom lie just outside the window: with left 100 and right 430, the last
    // column is 429.
    const POINT edges[] = {
        {frame.right - 1, middle_y}, {frame.left, middle_y}, {middle_x, frame.bottom - 1},
        {frame.right - 1, frame.bottom - 1}, {frame.left, frame.top},
    };
    for (const POINT& at : edges) {
        const auto hit = SendMessageW(Handle(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
        // The sizing codes run without a gap from HTLEFT (10) to HTBOTTOMRIGHT (17), so HTCAPTION
        // (2) or HTBORDER (18) passes.
        QVERIFY2(hit < HTLEFT || hit > HTBOTTOMRIGHT, qPrintable(QString("sizing edge at %1, %2").arg(at.x).arg(at.y)));
    }
}

QTEST_MAIN(WindowsWindowTest)
#include "windows_window_test.moc"
