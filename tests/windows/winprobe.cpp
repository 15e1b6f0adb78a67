// Starts the Windows build of the program and looks at it from outside through Win32, as the
// shell and a user would: its window's title, client size, styles and owner, whether the
// task bar shows it, its version resources; then it types, clicks and reads results back
// through the clipboard, provokes the failure message, and closes the window.
//   winprobe check PROGRAM.exe
// Exits 0 when everything holds, 1 with a line for each thing that does not.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kTitle = L"" DELTAY_TITLE;
constexpr int kWidth = 322;
constexpr int kHeight = 264;

// Client-area centres of the controls the probe uses (the window's fixed layout).
constexpr POINT kDelta1{72, 41}, kDelta2{72, 73}, kDelta3{72, 105};
constexpr POINT kY1{224, 41}, kY2{224, 73};
constexpr POINT kCalculateDelta{84, 136};

int failures = 0;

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
    if (client.right - client.left != kWidth || client.bottom - client.top != kHeight) {
        Fail("client area is " + std::to_string(client.right - client.left) + " x " +
             std::to_string(client.bottom - client.top));
    } else {
        Note("client area 322 x 264");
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

int Check(const std::wstring& program) {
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
    if (argc != 3 || std::wstring(argv[1]) != L"check") {
        std::fprintf(stderr, "usage: winprobe check PROGRAM.exe\n");
        return 2;
    }
    return Check(argv[2]);
}
