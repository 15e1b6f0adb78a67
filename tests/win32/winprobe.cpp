// Starts the Windows build of the program and looks at it from outside through Win32, as the
// shell and a user would: its window's title, client size, styles and owner, whether the
// task bar shows it, its version resources; where the keyboard focus goes and what the keys
// press; then it types, clicks and reads results back through the clipboard, provokes the
// failure message, and closes the window.
//   winprobe check PROGRAM.exe [--dpi N] [--screenshot FILE.png]
// With --dpi, the screen is expected to have N dots per inch and the window to be scaled to
// them; with --screenshot, the window's client area is saved as it first shows.
// Exits 0 when everything holds, 1 with a line for each thing that does not.
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kTitle = L"" DELTAY_TITLE;
constexpr int kWidth = 322;
constexpr int kHeight = 264;

// Client-area centres of the controls the probe uses (the window's fixed layout at 96 dpi).
constexpr POINT kDelta1{72, 41}, kDelta2{72, 73}, kDelta3{72, 105};
constexpr POINT kY1{224, 41}, kY2{224, 73};
constexpr POINT kText1{120, 41};
constexpr POINT kCalculateDelta{84, 136};

// The controls that take the focus, with their client rectangles at 96 dpi.
struct Control {
    const char* name;
    RECT place;
};
constexpr Control kControls[] = {
    {"delta1_txt", {48, 32, 97, 51}},    {"delta2_txt", {48, 64, 97, 83}},    {"delta3_txt", {48, 96, 97, 115}},
    {"Text1", {104, 32, 137, 51}},       {"Text2", {104, 64, 137, 83}},       {"Text3", {104, 96, 137, 115}},
    {"Delta", {32, 128, 137, 145}},      {"Y1_txt", {200, 32, 249, 51}},      {"Y2_txt", {200, 64, 249, 83}},
    {"Y3_txt", {200, 96, 249, 115}},     {"Text4", {256, 32, 289, 51}},       {"Text5", {256, 64, 289, 83}},
    {"Text6", {256, 96, 289, 115}},      {"Y", {184, 128, 289, 145}},         {"Option1", {128, 200, 217, 217}},
    {"Option2", {128, 216, 217, 233}},   {"Option3", {128, 232, 225, 247}},
};

// The pictures' client rectangles at 96 dpi.
constexpr RECT kImage2{8, 176, 123, 252}, kImage3{216, 168, 315, 256};
constexpr COLORREF kSchematicBlue = RGB(0, 0, 204);

int failures = 0;

// The screen's scale against 96 dpi: the window's layout and the probe's points follow it.
double scale = 1.0;

int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * scale)); }
POINT Scaled(POINT at) { return {Scaled(at.x), Scaled(at.y)}; }
RECT Scaled(RECT place) { return {Scaled(place.left), Scaled(place.top), Scaled(place.right), Scaled(place.bottom)}; }

void Fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
    ++failures;
}

void Note(const std::string& what) {
    std::printf("ok: %s\n", what.c_str());
    std::fflush(stdout);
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

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::vector<HWND> VisibleWindowsOf(DWORD process) {
    std::vector<HWND> windows;
    struct Search { DWORD process; std::vector<HWND>* windows; } search{process, &windows};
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

void PressWithShift(WORD key) {
    Send({Key(VK_SHIFT, false), Key(key, false), Key(key, true), Key(VK_SHIFT, true)});
}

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

// Each event of a click carries its position: a click sent after SetCursorPos may land where
// the pointer was before, when the display is slow to report the move.
void Click(HWND window, POINT at) {
    at = Scaled(at);
    ClientToScreen(window, &at);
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

// What a user copies out of a box: click into it, select all, copy.
std::wstring ReadBox(HWND window, POINT box) {
    ClearClipboard();
    Click(window, box);
    PressWithControl('A');
    PressWithControl('C');
    std::wstring text;
    WaitFor([&] { return !(text = ClipboardText()).empty(); }, 3s);
    return text;
}

void SetBox(HWND window, POINT box, const std::wstring& text) {
    Click(window, box);
    PressWithControl('A');
    Type(text);
}

void CheckBox(HWND window, POINT box, const char* name, const std::wstring& expected) {
    const std::wstring text = ReadBox(window, box);
    if (text == expected) {
        Note(std::string(name) + " shows " + Narrow(expected));
    } else {
        Fail(std::string(name) + " shows \"" + Narrow(text) + "\", not " + Narrow(expected));
    }
}

void CheckVersion(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, data.data())) {
        Fail("the program has no version resources");
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        fixed->dwFileVersionMS != 0x00010000 || fixed->dwFileVersionLS != 0) {
        Fail("the file version is not 1.0.0.0");
    }
    const struct { const wchar_t* key; const wchar_t* value; } strings[] = {
        {L"FileVersion", L"" DELTAY_VERSION}, {L"ProductVersion", L"" DELTAY_VERSION}, {L"ProductName", kTitle},
        {L"OriginalFilename", L"delta-y.exe"},
    };
    for (const auto& s : strings) {
        wchar_t* value = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.key;
        if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
            std::wstring(value) != s.value) {
            Fail("version string " + Narrow(s.key) + " is not " + Narrow(s.value));
        }
    }
    if (ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0) < 1) Fail("the program file has no icon");
    if (failures == 0) Note("version resources " DELTAY_VERSION " and the icon are in the program file");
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
    int most = TaskBarButtons();
    WaitFor([&] { most = std::max(most, TaskBarButtons()); return false; }, period);
    return most;
}

// A plain window of the probe's own, shown last, proves that the task bar shows entries at all.
class PlainWindow {
public:
    PlainWindow()
        : window_(CreateWindowExW(0, L"STATIC", L"winprobe plain window", WS_OVERLAPPEDWINDOW, 0, 0, 120, 80,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    ~PlainWindow() { DestroyWindow(window_); }
    void Show() const { ShowWindow(window_, SW_SHOWNOACTIVATE); }

private:
    HWND window_;
};

void CheckTaskBar(int before, const PlainWindow& plain) {
    const int with_window = TaskBarButtonsOver(2s);
    plain.Show();
    const bool plain_seen = WaitFor([&] { return TaskBarButtons() == with_window + 1; }, 5s);
    if (before < 0 || !plain_seen) {
        Fail("no task bar to look at: a plain window got no entry either");
    } else if (with_window != before) {
        Fail("the window has a task-bar entry");
    } else {
        Note("a plain window gets a task-bar entry, the calculator's window does not");
    }
}

void CheckWindow(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const std::string expected = std::to_string(Scaled(kWidth)) + " x " + std::to_string(Scaled(kHeight));
    const std::string shown =
        std::to_string(client.right - client.left) + " x " + std::to_string(client.bottom - client.top);
    if (shown != expected) {
        Fail("client area is " + shown + ", not " + expected);
    } else {
        Note("client area " + shown);
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if ((style & WS_CAPTION) != WS_CAPTION) Fail("no title bar");
    if (!(style & WS_SYSMENU)) Fail("no system menu and close box");
    if (style & WS_MINIMIZEBOX) Fail("a minimize box");
    if (style & WS_MAXIMIZEBOX) Fail("a maximize box");
    if (style & WS_THICKFRAME) Fail("a sizing frame");
    if (ex_style & WS_EX_APPWINDOW) Fail("WS_EX_APPWINDOW forces a task-bar entry");
    if (ex_style & WS_EX_TOOLWINDOW) Fail("a tool window's small title bar");
    const HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr || IsWindowVisible(owner)) Fail("not owned by a hidden window");
    if (failures == 0) Note("fixed dialog frame, no minimize or maximize box, hidden owner");
}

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
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    std::vector<DWORD> pixels = pixels_;
    const bool saved =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(width_, height_)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
        format == GUID_WICPixelFormat32bppBGR &&
        SUCCEEDED(frame->WritePixels(height_, width_ * 4, width_ * height_ * 4, reinterpret_cast<BYTE*>(pixels.data()))) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    for (IUnknown* object : std::initializer_list<IUnknown*>{frame, encoder, stream, factory}) {
        if (object != nullptr) object->Release();
    }
    return saved;
}

// Qt draws its widgets inside the one native window, so the control that has the focus is
// found by what the style draws on it: a frame in the highlight colour (and, in a text box,
// its text selected on the same colour). The highlight is the only bright blue in the controls.
std::string FocusedControl(HWND window) {
    const Shot shot(window);
    const auto highlighted = [](COLORREF c) {
        return GetBValue(c) >= GetRValue(c) + 60 && GetBValue(c) >= GetGValue(c) + 20;
    };
    std::vector<std::pair<int, std::string>> counts;
    for (const Control& control : kControls) {
        const RECT place = Scaled(control.place);
        int count = 0;
        for (int y = place.top; y < place.bottom && y < shot.Height(); ++y)
            for (int x = place.left; x < place.right && x < shot.Width(); ++x) count += highlighted(shot.At(x, y));
        counts.emplace_back(count, control.name);
    }
    std::sort(counts.rbegin(), counts.rend());
    if (counts[0].first < Scaled(20) || counts[1].first * 3 > counts[0].first) return "(no single control)";
    return counts[0].second;
}

bool Focused(HWND window, const char* name, const std::string& when) {
    const std::string focused = FocusedControl(window);
    if (focused == name) return true;
    Fail(when + ": the focus is on " + focused + ", not " + name);
    return false;
}

// The keyboard focus is in the window itself (Qt's widgets have no native windows of their own).
void CheckFocusWindow(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus != window) {
        Fail("the window does not have the keyboard focus");
    }
}

// The initial focus and the whole tab order, forward and one step back; then Return, the
// keypad's Enter and Escape in text boxes press no button and close nothing.
void CheckFocusAndKeys(HWND window) {
    CheckFocusWindow(window);
    if (!Focused(window, "delta1_txt", "when the window first shows")) return;
    Note("delta1_txt has the focus when the window first shows");
    const char* const order[] = {"Y1_txt", "Delta",  "Y",     "Option1", "Text1",      "Text2",      "Text3",  "Text4",
                                 "Text5",  "Text6",  "delta2_txt", "delta3_txt", "Y2_txt", "Y3_txt", "delta1_txt"};
    int stop = 0;
    for (const char* next : order) {
        Press(VK_TAB);
        if (!Focused(window, next, "after Tab number " + std::to_string(++stop))) return;
    }
    PressWithShift(VK_TAB);
    if (!Focused(window, "Y3_txt", "after Shift+Tab from delta1_txt")) return;
    Press(VK_TAB);
    Note("Tab goes round all fifteen stops in order, Shift+Tab back");
    CheckFocusWindow(window);

    // Calculate Y would turn the typed 2 into 1.000, Calculate Delta the deltas into 5.000 ...
    SetBox(window, kY1, L"2");
    Press(VK_RETURN);
    PressKeypadEnter();
    Press(VK_ESCAPE);
    Click(window, kDelta1);
    Press(VK_RETURN);
    PressKeypadEnter();
    Press(VK_ESCAPE);
    std::this_thread::sleep_for(500ms);
    if (!IsWindow(window) || !IsWindowVisible(window)) {
        Fail("Escape closed the window");
        return;
    }
    const std::wstring y1 = ReadBox(window, kY1), delta1 = ReadBox(window, kDelta1);
    if (y1 != L"2" || delta1 != L"3.000") {
        Fail("Return or Enter pressed a button: Y 1 shows " + Narrow(y1) + ", delta 1 " + Narrow(delta1));
    } else {
        Note("Return, keypad Enter and Escape in the value boxes press nothing and close nothing");
    }
}

// Space presses the focused button: each calculate button, and in the option group the
// focused option; the arrows move through the group and select as they go.
void CheckSpace(HWND window) {
    // Resistor, Y arms 4, 1, 1: the sum of products is 9, so the deltas are 9, 2.25, 9, and
    // Calculate Y then gives 4 back as 4.000.
    SetBox(window, kY1, L"4");
    SetBox(window, kY2, L"1");
    Click(window, kY1);
    Press(VK_TAB);
    if (!Focused(window, "Delta", "Tab from Y1_txt")) return;
    Press(VK_SPACE);
    CheckBox(window, kDelta2, "delta 2 after Space on Calculate Delta", L"2.250");
    Click(window, kY1);
    Press(VK_TAB);
    Press(VK_TAB);
    if (!Focused(window, "Y", "two Tabs from Y1_txt")) return;
    Press(VK_SPACE);
    CheckBox(window, kY1, "Y 1 after Space on Calculate Y", L"4.000");

    const struct { WORD key; const char* focused; const wchar_t* unit; } steps[] = {
        {VK_SPACE, "Option1", L"Ohms"}, {VK_DOWN, "Option2", L"nH"}, {VK_SPACE, "Option2", L"nH"},
        {VK_DOWN, "Option3", L"pF"},    {VK_UP, "Option2", L"nH"},   {VK_UP, "Option1", L"Ohms"},
    };
    const char* focused = "Option1";  // the group's Tab stop is its selected option
    for (const auto& step : steps) {
        Click(window, kY1);
        for (int k = 0; k < 3; ++k) Press(VK_TAB);
        if (!Focused(window, focused, "three Tabs from Y1_txt")) return;
        Press(step.key);
        if (!Focused(window, step.focused, "a key in the option group")) return;
        const std::wstring unit = ReadBox(window, kText1);
        if (unit != step.unit) {
            Fail(std::string(step.key == VK_SPACE ? "Space" : "an arrow") + " on the options leaves unit " +
                 Narrow(unit) + ", not " + Narrow(step.unit));
            return;
        }
        focused = step.focused;
    }
    Note("Space presses Calculate Delta, Calculate Y and the focused option; the arrows select");
}

// A level stroke of the schematics, one pixel thick at 96 dpi, is drawn afresh at the screen's
// scale: at 2x it is two rows of the pure blue, with no blurred rows beside it. (At 1.5x a
// stroke of 1.5 pixels cannot be sharp.)
void CheckPictureSharpness(const Shot& shot) {
    if (scale != 1.0 && scale != 2.0) return;
    const int rows = Scaled(1);
    for (const RECT& picture : {kImage2, kImage3}) {
        const RECT place = Scaled(picture);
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
        int blue = 0, blurred = 0;
        for (int y = bar_y - 3 * rows; y <= bar_y + 3 * rows; ++y) {
            const COLORREF c = shot.At(bar_x, y);
            if (c == kSchematicBlue) {
                ++blue;
            } else if (GetBValue(c) > GetRValue(c) + 8) {
                ++blurred;
            }
        }
        if (best < Scaled(18) || blue != rows || blurred != 0) {
            Fail("a schematic's ground bar is " + std::to_string(blue) + " rows of blue with " +
                 std::to_string(blurred) + " blurred beside it (" + std::to_string(best) + " pixels long)");
            return;
        }
    }
    Note("the schematics' level strokes are " + std::to_string(rows) + " sharp row(s) thick");
}

// The screen's dots per inch as this process sees it, aware of the real ones.
int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int Check(const std::wstring& program, int dpi, const std::wstring& screenshot) {
    if (ScreenDpi() != dpi) {
        Fail("the screen has " + std::to_string(ScreenDpi()) + " dpi, not " + std::to_string(dpi));
        return 1;
    }
    scale = dpi / 96.0;
    CheckVersion(program);
    // Any window of the probe's brings up the desktop and its task bar.
    const PlainWindow plain;
    int before = -1;
    WaitFor([&] { return (before = TaskBarButtons()) >= 0; }, 10s);
    before = TaskBarButtonsOver(1s);

    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        Fail("cannot start " + Narrow(program));
        return 1;
    }
    HWND main = nullptr;
    if (!WaitFor([&] { return (main = MainWindow(process.dwProcessId)) != nullptr; }, 30s)) {
        Fail("no window titled \"" DELTAY_TITLE "\" within 30 s");
        TerminateProcess(process.hProcess, 3);
        return 1;
    }
    Note("the window is shown with its title");
    Settle();
    CheckWindow(main);
    CheckTaskBar(before, plain);

    SetForegroundWindow(main);
    Settle();
    const Shot first(main);
    if (!screenshot.empty()) {
        if (first.Save(screenshot)) {
            Note("saved the window's " + std::to_string(first.Width()) + " x " + std::to_string(first.Height()) +
                 " client area as " + Narrow(screenshot));
        } else {
            Fail("cannot save " + Narrow(screenshot));
        }
    }
    CheckPictureSharpness(first);
    CheckFocusAndKeys(main);
    // Resistor, Y arms 2, 1, 1: the sum of products is 5.
    SetBox(main, kY1, L"2");
    Click(main, kCalculateDelta);
    CheckBox(main, kDelta1, "delta 1", L"5.000");
    CheckBox(main, kDelta2, "delta 2", L"2.500");
    CheckBox(main, kDelta3, "delta 3", L"5.000");

    SetBox(main, kY2, L"0");
    Click(main, kCalculateDelta);
    HWND message = nullptr;
    if (!WaitFor([&] { return (message = MessageWindow(process.dwProcessId, main)) != nullptr; }, 10s)) {
        Fail("no failure message after a zero in Y 2");
    } else {
        SetForegroundWindow(message);
        Settle();
        ClearClipboard();
        PressWithControl('C');  // a Windows message box copies its texts
        std::wstring copied;
        WaitFor([&] { return !(copied = ClipboardText()).empty(); }, 3s);
        if (copied.find(L"Y 2 is zero, so the delta values cannot be calculated.") == std::wstring::npos ||
            copied.find(kTitle) == std::wstring::npos) {
            Fail("the failure message reads \"" + Narrow(copied) + "\"");
        } else {
            Note("the failure message names Y 2");
        }
        Press(VK_RETURN);
        if (!WaitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 5s)) {
            Fail("Enter does not close the failure message");
        }
    }
    CheckBox(main, kDelta1, "delta 1 after the failure", L"5.000");
    CheckSpace(main);

    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD status = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        Fail("the program still runs 20 s after its window was closed");
        TerminateProcess(process.hProcess, 3);
    } else if (GetExitCodeProcess(process.hProcess, &status) && status != 0) {
        Fail("the program ended with status " + std::to_string(status));
    } else {
        Note("closing the window ends the program with status 0");
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    // The probe sees the screen's real pixels, as a program that declares itself aware of the
    // dpi does; otherwise Windows would scale what it reports.
    SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int dpi = 96;
    std::wstring screenshot;
    bool usage = argc < 3 || std::wstring(argv[1]) != L"check";
    for (int k = 3; k + 1 < argc && !usage; k += 2) {
        const std::wstring option = argv[k];
        if (option == L"--dpi") {
            dpi = _wtoi(argv[k + 1]);
        } else if (option == L"--screenshot") {
            screenshot = argv[k + 1];
        } else {
            usage = true;
        }
    }
    if (usage || argc % 2 == 0 || dpi <= 0) {
        std::fprintf(stderr, "usage: winprobe check PROGRAM.exe [--dpi N] [--screenshot FILE.png]\n");
        return 2;
    }
    return Check(argv[2], dpi, screenshot);
}
