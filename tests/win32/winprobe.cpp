// Starts the Windows build of the program and looks at it from outside through Win32, as the
// shell and a user would: its window's title, client size, styles and owner, whether the
// task bar shows it, its version resources; where the keyboard focus goes and what the keys
// press; it types, clicks and reads results back through the clipboard, provokes the
// failure message, and closes the window. Each test of the window starts the program afresh.
//   winprobe check PROGRAM.exe [--dpi N] [--screenshot FILE.png] [GoogleTest options]
// With --dpi, the screen is expected to have N dots per inch and the window to be scaled to
// them; with --screenshot, the window's client area is saved as it first shows.
// windows.h comes before every other Windows header.
#include <windows.h>

#include <uiautomation.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "window_geometry.h"

namespace {

using namespace std::chrono_literals;
using Microsoft::WRL::ComPtr;

constexpr const wchar_t* kTitle = L"" DELTAY_TITLE;
constexpr COLORREF kSchematicBlue = RGB(0, 0, 204);

struct Options {
    std::wstring program;
    int dpi = 96;
    std::wstring screenshot;
};
Options options;

// The screen's scale against 96 dpi: the window's layout and the probe's points follow it.
double scale = 1.0;

int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * scale)); }

// The control's rectangle in the window's client area, at the screen's scale.
RECT PlaceOf(std::string_view name) {
    const expected::Place* place = expected::Find(name);
    if (place == nullptr) {
        ADD_FAILURE() << "no control " << name << " in the window's layout";
        return {};
    }
    const expected::Place inside = expected::Inside(*place);
    return {Scaled(inside.x), Scaled(inside.y), Scaled(inside.x + inside.width), Scaled(inside.y + inside.height)};
}

// The centre of the control, where the probe clicks it.
POINT CentreOf(std::string_view name) {
    const expected::Place* place = expected::Find(name);
    if (place == nullptr) {
        ADD_FAILURE() << "no control " << name << " in the window's layout";
        return {};
    }
    const expected::Place inside = expected::Inside(*place);
    return {Scaled(inside.x + inside.width / 2), Scaled(inside.y + inside.height / 2)};
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring WindowText(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

// Polls `done` until it holds; fails, naming `what`, when `limit` passes first.
testing::AssertionResult WaitFor(const std::string& what, const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return testing::AssertionFailure() << "waited " << limit.count() << " ms for " << what;
        }
        std::this_thread::sleep_for(50ms);
    }
    return testing::AssertionSuccess();
}

std::vector<HWND> VisibleWindowsOf(DWORD process) {
    std::vector<HWND> windows;
    struct Search {
        DWORD process;
        std::vector<HWND>* windows;
    } search{process, &windows};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner_process = 0;
            GetWindowThreadProcessId(window, &owner_process);
            if (owner_process == s->process && IsWindowVisible(window)) s->windows->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return windows;
}

// The main window: visible, titled, and not owned by another visible window (the failure
// message is owned by the main window).
HWND MainWindow(DWORD process) {
    for (HWND window : VisibleWindowsOf(process)) {
        const HWND owner = GetWindow(window, GW_OWNER);
        if (WindowText(window) == kTitle && (owner == nullptr || !IsWindowVisible(owner))) return window;
    }
    return nullptr;
}

HWND MessageWindow(DWORD process, HWND main) {
    for (HWND window : VisibleWindowsOf(process)) {
        if (window != main && GetWindow(window, GW_OWNER) == main) return window;
    }
    return nullptr;
}

void Settle() { std::this_thread::sleep_for(300ms); }

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Press(WORD key) { Send({Key(key, false), Key(key, true)}); }

// The keypad's Enter: the Return key's code with the extended-key flag.
void PressKeypadEnter() {
    INPUT down = Key(VK_RETURN, false), up = Key(VK_RETURN, true);
    down.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    up.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    Send({down, up});
}

void PressWithShift(WORD key) { Send({Key(VK_SHIFT, false), Key(key, false), Key(key, true), Key(VK_SHIFT, true)}); }

void PressWithControl(WORD key) {
    Send({Key(VK_CONTROL, false), Key(key, false), Key(key, true), Key(VK_CONTROL, true)});
}

void Type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    Send(inputs);
}

void ClearClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// What the clipboard receives within a few seconds of `copy`; empty if nothing.
std::wstring Copied(const std::function<void()>& copy) {
    ClearClipboard();
    copy();
    std::wstring text;
    (void)WaitFor(
        "text on the clipboard", [&] { return !(text = ClipboardText()).empty(); }, 3s);
    return text;
}

// The control at a point of the client area: the smallest place in the window's layout that
// holds it, as a frame holds its controls too.
std::string ControlAt(POINT at) {
    std::string name = "(a place outside every control)";
    long smallest = 0;
    for (const expected::Place& place : expected::kPlaces) {
        const RECT r = PlaceOf(place.name);
        const long area = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
        if (PtInRect(&r, at) && (smallest == 0 || area < smallest)) {
            name = place.name;
            smallest = area;
        }
    }
    return name;
}

// The control that has the keyboard focus, as the program reports it through UI Automation:
// the one element of the window whose state says it has the keyboard focus, named by the place
// in the window's layout that holds its rectangle. Under Wine 10, UI Automation's own
// GetFocusedElement answers with the desktop and no element has an AutomationId, but a search
// of the window's elements reaches Qt's and reads their states and rectangles; GetFocus only
// says that the window has the focus (the widgets have no native windows), and the system
// caret that Qt keeps shows in a text box once it is clicked, never on a button.
std::string FocusedControl(HWND window) {
    static const ComPtr<IUIAutomation> automation = [] {
        ComPtr<IUIAutomation> created;
        CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created));
        return created;
    }();
    static const ComPtr<IUIAutomationCondition> has_focus = [] {
        ComPtr<IUIAutomationCondition> created;
        VARIANT yes{};
        yes.vt = VT_BOOL;
        yes.boolVal = VARIANT_TRUE;
        if (automation) automation->CreatePropertyCondition(UIA_HasKeyboardFocusPropertyId, yes, &created);
        return created;
    }();
    if (!automation || !has_focus) return "(no UI Automation)";
    ComPtr<IUIAutomationElement> root, focused;
    if (FAILED(automation->ElementFromHandle(window, &root)) || !root ||
        FAILED(root->FindFirst(TreeScope_Descendants, has_focus.Get(), &focused)) || !focused) {
        return "(no control)";
    }
    // Its centre against the window's own element: under Wine, at a scale other than 1, both
    // rectangles start at a position in 96-dpi units but have the screen's real size.
    RECT element{}, client{};
    if (FAILED(focused->get_CurrentBoundingRectangle(&element)) ||
        FAILED(root->get_CurrentBoundingRectangle(&client))) {
        return "(a control without a place)";
    }
    const POINT centre{(element.left + element.right) / 2 - client.left,
                       (element.top + element.bottom) / 2 - client.top};
    return ControlAt(centre);
}

// The focus reaches `name` in time; otherwise fails, saying where it is. A search may take
// several seconds on a busy machine, so the limit allows a few of them.
testing::AssertionResult FocusOn(HWND window, const std::string& name) {
    std::string focused;
    if (WaitFor(
            "the focus on " + name, [&] { return (focused = FocusedControl(window)) == name; }, 30s)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the focus is on " << focused << ", not " << name;
}

// The keyboard focus is in the window itself (Qt's widgets have no native windows of their own).
testing::AssertionResult HasKeyboardFocus(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        return testing::AssertionFailure() << "no GUI thread information for the window";
    }
    if (info.hwndFocus != window) return testing::AssertionFailure() << "the window does not have the keyboard focus";
    return testing::AssertionSuccess();
}

// The screen's dots per inch as this process sees it, aware of the real ones.
int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The task bar as the shell shows it: Wine's desktop shell keeps a visible button window in
// its tray window for each window that gets a task-bar entry (and one for its start menu).
int TaskBarButtons() {
    const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (tray == nullptr) return -1;
    int count = 0;
    EnumChildWindows(
        tray,
        [](HWND child, LPARAM data) -> BOOL {
            if (IsWindowVisible(child)) ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The most buttons seen over a while: an entry may take a moment to appear.
int TaskBarButtonsOver(std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + period;
    int most = TaskBarButtons();
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        most = std::max(most, TaskBarButtons());
    }
    return most;
}

// A plain window of the probe's own, shown last, proves that the task bar shows entries at all.
class PlainWindow {
public:
    PlainWindow()
        : window_(CreateWindowExW(0, L"STATIC", L"winprobe plain window", WS_OVERLAPPEDWINDOW, 0, 0, 120, 80, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    ~PlainWindow() { DestroyWindow(window_); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    void Show() const { ShowWindow(window_, SW_SHOWNOACTIVATE); }

private:
    HWND window_;
};

// The window's client area as the screen shows it, one 0xRRGGBB value a pixel.
class Shot {
public:
    explicit Shot(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        width_ = client.right;
        height_ = client.bottom;
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap != nullptr) {
            const HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
            GdiFlush();
            const auto* from = static_cast<const DWORD*>(bits);
            std::copy(from, from + pixels_.size(), pixels_.begin());
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The pixel as a COLORREF (0x00BBGGRR), for comparing with RGB().
    COLORREF At(int x, int y) const {
        const DWORD p = pixels_[static_cast<std::size_t>(y) * width_ + x];
        return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
    /// Saves the shot as a PNG file, through the Windows Imaging Component.
    bool Save(const std::wstring& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

bool Shot::Save(const std::wstring& path) const {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    std::vector<DWORD> pixels = pixels_;
    return SUCCEEDED(
               CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
           SUCCEEDED(factory->CreateStream(&stream)) &&
           SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
           SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
           SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
           SUCCEEDED(frame->SetSize(width_, height_)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
           format == GUID_WICPixelFormat32bppBGR &&
           SUCCEEDED(
               frame->WritePixels(height_, width_ * 4, width_ * height_ * 4, reinterpret_cast<BYTE*>(pixels.data()))) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// The program under test, started by Start and ended by the destructor if it still runs.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (process_.hProcess == nullptr) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 3);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    /// Starts the program and waits for its window; fails if none shows within 30 s.
    void Start() {
        std::wstring command = L"\"" + options.program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(options.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_))
            << "cannot start " << Narrow(options.program);
        ASSERT_TRUE(WaitFor(
            "a window titled \"" DELTAY_TITLE "\"",
            [&] { return (window_ = MainWindow(process_.dwProcessId)) != nullptr; }, 30s));
        Settle();
    }

    HWND Window() const { return window_; }
    HANDLE Handle() const { return process_.hProcess; }
    HWND Message() const { return MessageWindow(process_.dwProcessId, window_); }

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// Each test starts the program afresh and brings its window to the front, so that every test
// begins with the window as a user first sees it: its first values and its first focus.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ScreenDpi(), options.dpi) << "the screen's dots per inch";
        ASSERT_NO_FATAL_FAILURE(program_.Start());
        SetForegroundWindow(Window());
        Settle();
    }

    HWND Window() const { return program_.Window(); }

    // The client area once it is drawn: both schematics show their blue, the same in two shots
    // a moment apart, however slowly the machine draws. (The text cursor blinks elsewhere.)
    Shot DrawnShot() const {
        const RECT pictures[] = {PlaceOf("Image2"), PlaceOf("Image3")};
        const auto drawn_alike = [&](const Shot& one, const Shot& other) {
            bool blue = false;
            for (const RECT& place : pictures) {
                for (int y = place.top; y < place.bottom && y < one.Height(); ++y) {
                    for (int x = place.left; x < place.right && x < one.Width(); ++x) {
                        if (one.At(x, y) != other.At(x, y)) return false;
                        blue = blue || one.At(x, y) == kSchematicBlue;
                    }
                }
            }
            return blue;
        };
        Shot shot(Window());
        const auto drawn = [&] {
            Settle();
            Shot again(Window());
            const bool alike =
                again.Width() == shot.Width() && again.Height() == shot.Height() && drawn_alike(again, shot);
            shot = std::move(again);
            return alike;
        };
        EXPECT_TRUE(WaitFor("the schematics to be drawn", drawn, 10s));
        return shot;
    }

    // Each event of a click carries its position: a click sent after SetCursorPos may land
    // where the pointer was before, when the display is slow to report the move.
    void Click(std::string_view control) const {
        POINT at = CentreOf(control);
        ClientToScreen(Window(), &at);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN));
        move.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN));
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        INPUT down = move;
        down.mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
        INPUT up = move;
        up.mi.dwFlags |= MOUSEEVENTF_LEFTUP;
        Send({move, down, up});
    }

    // What a user copies out of a box: click into it, select all, copy.
    std::wstring ReadBox(std::string_view box) const {
        return Copied([&] {
            Click(box);
            PressWithControl('A');
            PressWithControl('C');
        });
    }

    void SetBox(std::string_view box, const std::wstring& text) const {
        Click(box);
        PressWithControl('A');
        Type(text);
    }

    Program program_;
};

TEST(Screen, HasTheDotsPerInchAsked) { EXPECT_EQ(ScreenDpi(), options.dpi); }

TEST(ProgramFile, CarriesVersionResourcesAndIcon) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(options.program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "the program has no version resources";
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(options.program.c_str(), 0, size, data.data()))
        << "the program has no version resources";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u) << "the file version is not 1.0.0.0";
    EXPECT_EQ(fixed->dwFileVersionLS, 0u) << "the file version is not 1.0.0.0";
    const struct {
        const wchar_t* key;
        const wchar_t* value;
    } strings[] = {
        {L"FileVersion", L"" DELTAY_VERSION},
        {L"ProductVersion", L"" DELTAY_VERSION},
        {L"ProductName", kTitle},
        {L"OriginalFilename", L"delta-y.exe"},
    };
    for (const auto& s : strings) {
        SCOPED_TRACE(Narrow(s.key));
        wchar_t* value = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.key;
        ASSERT_TRUE(VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
            << "no version string " << Narrow(s.key);
        EXPECT_EQ(std::wstring(value), s.value);
    }
    EXPECT_GE(ExtractIconExW(options.program.c_str(), -1, nullptr, nullptr, 0), 1u) << "the program file has no icon";
}

TEST(TaskBar, ShowsNoEntryForTheWindow) {
    // Any window of the probe's brings up the desktop and its task bar.
    const PlainWindow plain;
    ASSERT_TRUE(WaitFor(
        "Wine's task bar", [] { return TaskBarButtons() >= 0; }, 10s));
    const int before = TaskBarButtonsOver(1s);
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.Start());
    const int with_window = TaskBarButtonsOver(2s);
    plain.Show();
    ASSERT_TRUE(WaitFor(
        "a task-bar entry for a plain window", [&] { return TaskBarButtons() == with_window + 1; }, 5s))
        << "no task bar to look at: a plain window got no entry either";
    EXPECT_EQ(with_window, before) << "the window has a task-bar entry";
}

TEST_F(WindowTest, HasItsSizeAndAFixedDialogFrame) {
    RECT client{};
    GetClientRect(Window(), &client);
    EXPECT_EQ(client.right - client.left, Scaled(expected::kClientWidth)) << "the client area's width";
    EXPECT_EQ(client.bottom - client.top, Scaled(expected::kClientHeight)) << "the client area's height";
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION)) << "no title bar";
    EXPECT_TRUE(style & WS_SYSMENU) << "no system menu and close box";
    EXPECT_FALSE(style & WS_MINIMIZEBOX) << "a minimize box";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "a maximize box";
    EXPECT_FALSE(style & WS_THICKFRAME) << "a sizing frame";
    EXPECT_FALSE(ex_style & WS_EX_APPWINDOW) << "WS_EX_APPWINDOW forces a task-bar entry";
    EXPECT_FALSE(ex_style & WS_EX_TOOLWINDOW) << "a tool window's small title bar";
    const HWND owner = GetWindow(Window(), GW_OWNER);
    EXPECT_NE(owner, nullptr) << "not owned by a hidden window";
    EXPECT_FALSE(owner != nullptr && IsWindowVisible(owner)) << "the window's owner is visible";
}

TEST_F(WindowTest, SavesItsFirstLookAsAPicture) {
    if (options.screenshot.empty()) GTEST_SKIP() << "no --screenshot given";
    const Shot first = DrawnShot();
    EXPECT_TRUE(first.Save(options.screenshot)) << "cannot save " << Narrow(options.screenshot);
    std::printf("saved the window's %d x %d client area as %s\n", first.Width(), first.Height(),
                Narrow(options.screenshot).c_str());
}

// A level stroke of the schematics, one pixel thick at 96 dpi, is drawn afresh at the screen's
// scale: at 2x it is two rows of the pure blue, with no blurred rows beside it. (At 1.5x a
// stroke of 1.5 pixels cannot be sharp.)
TEST_F(WindowTest, SchematicsStrokesAreSharp) {
    if (scale != 1.0 && scale != 2.0) GTEST_SKIP() << "a stroke cannot be sharp at " << scale << "x";
    const Shot shot = DrawnShot();
    const int rows = Scaled(1);
    for (const char* picture : {"Image2", "Image3"}) {
        SCOPED_TRACE(picture);
        const RECT place = PlaceOf(picture);
        // The ground's top bar: the longest blue run in the lower half. It is looked at near its
        // left end, clear of the lead above its middle and of the shorter bar below.
        int best = 0, bar_x = 0, bar_y = 0;
        for (int y = (place.top + place.bottom) / 2; y < place.bottom; ++y) {
            int run = 0;
            for (int x = place.left; x < place.right; ++x) {
                run = shot.At(x, y) == kSchematicBlue ? run + 1 : 0;
                if (run > best) best = run, bar_x = x - run + 1 + Scaled(2), bar_y = y;
            }
        }
        ASSERT_GE(best, Scaled(18)) << "the ground bar's length in pixels";
        int blue = 0, blurred = 0;
        for (int y = bar_y - 3 * rows; y <= bar_y + 3 * rows; ++y) {
            const COLORREF c = shot.At(bar_x, y);
            if (c == kSchematicBlue) {
                ++blue;
            } else if (GetBValue(c) > GetRValue(c) + 8) {
                ++blurred;
            }
        }
        EXPECT_EQ(blue, rows) << "rows of the pure blue across the ground bar";
        EXPECT_EQ(blurred, 0) << "blurred rows beside the ground bar";
    }
}

TEST_F(WindowTest, FirstFocusIsOnDelta1) {
    EXPECT_TRUE(HasKeyboardFocus(Window()));
    EXPECT_TRUE(FocusOn(Window(), "delta1_txt"));
}

// The whole tab order, forward and one step back.
TEST_F(WindowTest, TabGoesRoundAllStopsInOrder) {
    ASSERT_TRUE(FocusOn(Window(), "delta1_txt"));
    const char* const order[] = {"Y1_txt",     "Delta",      "Y",      "Option1", "Text1",
                                 "Text2",      "Text3",      "Text4",  "Text5",   "Text6",
                                 "delta2_txt", "delta3_txt", "Y2_txt", "Y3_txt",  "delta1_txt"};
    int stop = 0;
    for (const char* next : order) {
        SCOPED_TRACE("after Tab number " + std::to_string(++stop));
        Press(VK_TAB);
        ASSERT_TRUE(FocusOn(Window(), next));
    }
    PressWithShift(VK_TAB);
    EXPECT_TRUE(FocusOn(Window(), "Y3_txt")) << "after Shift+Tab from delta1_txt";
    EXPECT_TRUE(HasKeyboardFocus(Window()));
}

// Return, the keypad's Enter and Escape in the value boxes press no button and close nothing:
// Calculate Y would turn the typed 2 into 1.000, Calculate Delta the deltas into 5.000.
TEST_F(WindowTest, ReturnEnterAndEscapeInBoxesPressNothing) {
    SetBox("Y1_txt", L"2");
    Press(VK_RETURN);
    PressKeypadEnter();
    Press(VK_ESCAPE);
    Click("delta1_txt");
    Press(VK_RETURN);
    PressKeypadEnter();
    Press(VK_ESCAPE);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(IsWindow(Window()) && IsWindowVisible(Window())) << "Escape closed the window";
    EXPECT_EQ(ReadBox("Y1_txt"), L"2") << "Return or Enter pressed Calculate Y";
    EXPECT_EQ(ReadBox("delta1_txt"), L"3.000") << "Return or Enter pressed Calculate Delta";
}

TEST_F(WindowTest, CalculateDeltaShowsTheDeltas) {
    // Resistor, Y arms 2, 1, 1: the sum of products is 5.
    SetBox("Y1_txt", L"2");
    Click("Delta");
    EXPECT_EQ(ReadBox("delta1_txt"), L"5.000");
    EXPECT_EQ(ReadBox("delta2_txt"), L"2.500");
    EXPECT_EQ(ReadBox("delta3_txt"), L"5.000");
}

TEST_F(WindowTest, ZeroArmShowsTheFailureMessageAndKeepsTheResults) {
    SetBox("Y1_txt", L"2");
    Click("Delta");
    ASSERT_EQ(ReadBox("delta1_txt"), L"5.000") << "before the failure";
    SetBox("Y2_txt", L"0");
    Click("Delta");
    HWND message = nullptr;
    ASSERT_TRUE(WaitFor(
        "a failure message after a zero in Y 2", [&] { return (message = program_.Message()) != nullptr; }, 10s));
    SetForegroundWindow(message);
    Settle();
    const std::wstring copied = Copied([] { PressWithControl('C'); });  // a Windows message box copies its texts
    EXPECT_NE(copied.find(L"Y 2 is zero, so the delta values cannot be calculated."), std::wstring::npos)
        << "the failure message reads \"" << Narrow(copied) << "\"";
    EXPECT_NE(copied.find(kTitle), std::wstring::npos) << "the failure message reads \"" << Narrow(copied) << "\"";
    Press(VK_RETURN);
    ASSERT_TRUE(WaitFor(
        "the failure message to close on Enter", [&] { return !IsWindow(message) || !IsWindowVisible(message); }, 5s));
    EXPECT_EQ(ReadBox("delta1_txt"), L"5.000") << "after the failure";
}

// Space presses the focused calculate button. Resistor, Y arms 4, 1, 1: the sum of products
// is 9, so the deltas are 9, 2.25, 9, and Calculate Y then gives 4 back as 4.000.
TEST_F(WindowTest, SpacePressesTheCalculateButtons) {
    SetBox("Y1_txt", L"4");
    SetBox("Y2_txt", L"1");
    Click("Y1_txt");
    Press(VK_TAB);
    ASSERT_TRUE(FocusOn(Window(), "Delta")) << "Tab from Y1_txt";
    Press(VK_SPACE);
    EXPECT_EQ(ReadBox("delta2_txt"), L"2.250") << "after Space on Calculate Delta";
    Click("Y1_txt");
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_TRUE(FocusOn(Window(), "Y")) << "two Tabs from Y1_txt";
    Press(VK_SPACE);
    EXPECT_EQ(ReadBox("Y1_txt"), L"4.000") << "after Space on Calculate Y";
}

// In the option group Space presses the focused option; the arrows move through the group and
// select as they go. The group's Tab stop is its selected option.
TEST_F(WindowTest, SpaceAndArrowsSelectOptions) {
    const struct {
        WORD key;
        const char* name;
        const char* focused;
        const wchar_t* unit;
    } steps[] = {
        {VK_SPACE, "Space", "Option1", L"Ohms"}, {VK_DOWN, "Down", "Option2", L"nH"},
        {VK_SPACE, "Space", "Option2", L"nH"},   {VK_DOWN, "Down", "Option3", L"pF"},
        {VK_UP, "Up", "Option2", L"nH"},         {VK_UP, "Up", "Option1", L"Ohms"},
    };
    const char* focused = "Option1";
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++number) + ": " + step.name + " on " + focused);
        Click("Y1_txt");
        for (int k = 0; k < 3; ++k) Press(VK_TAB);
        ASSERT_TRUE(FocusOn(Window(), focused)) << "three Tabs from Y1_txt";
        Press(step.key);
        ASSERT_TRUE(FocusOn(Window(), step.focused)) << "a key in the option group";
        ASSERT_EQ(ReadBox("Text1"), step.unit) << "the unit the options leave";
        focused = step.focused;
    }
}

TEST_F(WindowTest, ClosingEndsTheProgramWithStatusZero) {
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 20000), WAIT_OBJECT_0)
        << "the program still runs 20 s after its window was closed";
    DWORD status = STILL_ACTIVE;
    ASSERT_TRUE(GetExitCodeProcess(program_.Handle(), &status));
    EXPECT_EQ(status, 0u) << "the program's exit status";
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    // The probe sees the screen's real pixels, as a program that declares itself aware of the
    // dpi does; otherwise Windows would scale what it reports.
    SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing::InitGoogleTest(&argc, argv);
    bool usage = argc < 3 || std::wstring(argv[1]) != L"check";
    for (int k = 3; k + 1 < argc && !usage; k += 2) {
        const std::wstring option = argv[k];
        if (option == L"--dpi") {
            options.dpi = _wtoi(argv[k + 1]);
        } else if (option == L"--screenshot") {
            options.screenshot = argv[k + 1];
        } else {
            usage = true;
        }
    }
    if (usage || argc % 2 == 0 || options.dpi <= 0) {
        std::fprintf(stderr,
                     "usage: winprobe check PROGRAM.exe [--dpi N] [--screenshot FILE.png] [GoogleTest options]\n");
        return 2;
    }
    options.program = argv[2];
    scale = options.dpi / 96.0;
    return RUN_ALL_TESTS();
}
