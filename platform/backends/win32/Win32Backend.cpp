#include "platform/backends/win32/Win32Backend.h"

#include "platform/DesktopScale.h"
#include "platform/Error.h"
#include "platform/ModalPlacement.h"
#include "platform/Scaling.h"
#include "platform/TypedText.h"
#include "platform/Utf8.h"
#include "platform/WindowTable.h"
#include "platform/backends/win32/Win32ErrorStream.h"
#include "platform/backends/win32/Win32Icon.h"
#include "platform/backends/win32/Win32Pads.h"
#include "platform/backends/win32/Win32Text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
// The layer's own method names, not the API's ANSI-or-wide macros.
#undef CreateWindow

#include <imm.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr wchar_t kWindowClass[] = L"TanglepathWindow";
// The last stretch before a deadline is slept without waking for messages.
constexpr int64_t kShortWaitMs = 3;

struct WindowSlot {
    HWND Window = nullptr;
    // The last presented frame, kept for WM_PAINT: a DIB section in the frame's own layout
    // (32-bit 0x00RRGGBB, top-down), selected into a memory DC.
    HDC Memory = nullptr;
    HBITMAP Surface = nullptr;
    HGDIOBJ Previous = nullptr;
    Pixel* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    HICON Icon = nullptr;
    int Scale = 1; // window pixels per frame pixel, each way
    // The window this one was shown modally over, disabled until this one goes away.
    HWND DisabledOwner = nullptr;
    WindowId ModalFor = kNoWindow; // its owner from the next showing on
};

Rect RectOf(const RECT& r) {
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
            static_cast<int>(r.bottom - r.top)};
}

ShiftState CurrentShift() {
    ShiftState shift;
    shift.Shift = GetKeyState(VK_SHIFT) < 0;
    shift.Ctrl = GetKeyState(VK_CONTROL) < 0;
    shift.Alt = GetKeyState(VK_MENU) < 0;
    return shift;
}

} // namespace

// The windows, the messages turned into events and not yet taken, the clock and the drag.
struct Win32Backend::Win32Windows {
    HINSTANCE Instance = GetModuleHandleW(nullptr);
    WindowTable<WindowSlot> Slots;
    std::deque<Event> Pending;
    Win32Pads Pads;
    DragTest Drag;
    // A window being dragged by its background: the pointer's offset from its top-left.
    HWND Dragged = nullptr;
    POINT DragOffset{};
    bool TextInput = false;
    Utf16Joiner Joiner;
    LARGE_INTEGER Frequency{};
    LARGE_INTEGER Start{};

    int64_t NowUs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const int64_t ticks = now.QuadPart - Start.QuadPart;
        const int64_t frequency = Frequency.QuadPart;
        return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
    }

    WindowSlot* Slot(WindowId id) { return Slots.Find(id); }

    WindowId IdOf(HWND window) const {
        return Slots.IdWhere([window](const WindowSlot& slot) { return slot.Window == window; });
    }

    void Post(EventType type, WindowId window) {
        Event event;
        event.Type = type;
        event.Window = window;
        Pending.push_back(std::move(event));
    }

    void PostMouse(EventType type, WindowId window, MouseButton button, WPARAM wParam,
                   LPARAM lParam) {
        Event event;
        event.Type = type;
        event.Window = window;
        event.Button = button;
        event.Shift.Shift = (wParam & MK_SHIFT) != 0;
        event.Shift.Ctrl = (wParam & MK_CONTROL) != 0;
        event.Shift.Alt = GetKeyState(VK_MENU) < 0;
        // Signed: under capture the pointer may be left of or above the window.
        event.X = GET_X_LPARAM(lParam);
        event.Y = GET_Y_LPARAM(lParam);
        Pending.push_back(std::move(event));
    }

    void PostCharacter(wchar_t unit) {
        const std::optional<char32_t> c = Joiner.Take(static_cast<char16_t>(unit));
        if (!c) {
            return;
        }
        // Backspace, Return, Escape and Ctrl+letters arrive as characters too; the edit box
        // refuses them, taking them as keys.
        Event event;
        event.Type = EventType::TextInput;
        event.Text = EncodeUtf8(std::u32string(1, *c));
        Pending.push_back(std::move(event));
    }

    void ApplyTextInput(HWND window) const {
        // The input method only while an edit box wants text, as SDL does.
        ImmAssociateContextEx(window, nullptr, TextInput ? IACE_DEFAULT : 0);
    }

    void FreeSurface(WindowSlot& slot) {
        if (slot.Memory != nullptr) {
            SelectObject(slot.Memory, slot.Previous);
            DeleteDC(slot.Memory);
        }
        if (slot.Surface != nullptr) {
            DeleteObject(slot.Surface);
        }
        slot.Memory = nullptr;
        slot.Surface = nullptr;
        slot.Previous = nullptr;
        slot.Bits = nullptr;
        slot.Width = slot.Height = 0;
    }

    bool MakeSurface(WindowSlot& slot, int width, int height) {
        FreeSurface(slot);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down, as the frame's rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        slot.Surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (slot.Surface == nullptr) {
            return false;
        }
        slot.Memory = CreateCompatibleDC(nullptr);
        slot.Previous = SelectObject(slot.Memory, slot.Surface);
        slot.Bits = static_cast<Pixel*>(bits);
        slot.Width = width;
        slot.Height = height;
        return true;
    }

    void EnableOwner(WindowSlot& slot) {
        if (slot.DisabledOwner != nullptr) {
            EnableWindow(slot.DisabledOwner, TRUE);
            slot.DisabledOwner = nullptr;
        }
    }

    // Where the pointer was when the message being handled was sent, in screen pixels; the
    // pointer itself may be further on by now.
    static POINT MessagePoint() {
        const DWORD position = GetMessagePos();
        return {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    }

    // A press where the layer says it moves the window: the backend moves it itself, inside
    // the program's own loop, so the timers keep running (the system's move loop would stop
    // them until the button is released).
    bool BeginDrag(HWND window, WindowId id, LPARAM lParam) {
        const WindowSlot* slot = Slot(id);
        if (slot == nullptr || !Drag || !Drag(id, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
            return false;
        }
        RECT frame;
        GetWindowRect(window, &frame);
        const POINT cursor = MessagePoint();
        DragOffset = {cursor.x - frame.left, cursor.y - frame.top};
        Dragged = window;
        SetCapture(window);
        return true;
    }

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static Win32Windows* Current;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The message loop runs on one thread, with one backend.
Win32Backend::Win32Windows* Win32Backend::Win32Windows::Current = nullptr;

LRESULT CALLBACK Win32Backend::Win32Windows::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
    if (Current != nullptr) {
        return Current->Handle(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The one place where window messages become the layer's events.
LRESULT Win32Backend::Win32Windows::Handle(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    const WindowId id = IdOf(window);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        Event event;
        event.Type = EventType::KeyDown;
        event.Window = id;
        event.Key = static_cast<int>(wParam);
        event.Shift = CurrentShift();
        Pending.push_back(std::move(event));
        // Alt+F4 still closes the window through the system's own handling.
        return message == WM_SYSKEYDOWN ? DefWindowProcW(window, message, wParam, lParam) : 0;
    }
    case WM_CHAR:
        if (TextInput) {
            PostCharacter(static_cast<wchar_t>(wParam));
        }
        return 0;
    case WM_SYSCHAR:
        return 0; // no menu to look the letter up in, and no beep
    case WM_UNICHAR:
        return wParam == UNICODE_NOCHAR ? TRUE : FALSE;
    case WM_LBUTTONDOWN:
        if (BeginDrag(window, id, lParam)) {
            return 0;
        }
        [[fallthrough]];
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const MouseButton button = message == WM_LBUTTONDOWN   ? MouseButton::Left
                                   : message == WM_RBUTTONDOWN ? MouseButton::Right
                                                               : MouseButton::Middle;
        SetCapture(window);
        PostMouse(EventType::MouseDown, id, button, wParam, lParam);
        return 0;
    }
    case WM_LBUTTONUP:
        if (Dragged == window) {
            Dragged = nullptr;
            ReleaseCapture();
            return 0;
        }
        [[fallthrough]];
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const MouseButton button = message == WM_LBUTTONUP   ? MouseButton::Left
                                   : message == WM_RBUTTONUP ? MouseButton::Right
                                                             : MouseButton::Middle;
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == window) {
            ReleaseCapture();
        }
        PostMouse(EventType::MouseUp, id, button, wParam, lParam);
        return 0;
    }
    case WM_CAPTURECHANGED:
        Dragged = nullptr;
        return 0;
    case WM_MOUSEMOVE:
        if (Dragged == window) {
            const POINT cursor = MessagePoint();
            SetWindowPos(window, nullptr, cursor.x - DragOffset.x, cursor.y - DragOffset.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        PostMouse(EventType::MouseMove, id, MouseButton::Left, wParam, lParam);
        return 0;
    case WM_CLOSE:
        if (id != kNoWindow) {
            Post(EventType::CloseRequest, id);
        }
        return 0;
    case WM_DEVICECHANGE:
        Pads.DevicesChanged(); // a pad may have come or gone
        return TRUE;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            Post(EventType::Quit, kNoWindow);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (WindowSlot* slot = Slot(id); slot != nullptr && slot->Memory != nullptr) {
            const RECT& r = paint.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, slot->Memory, r.left,
                   r.top, SRCCOPY);
        }
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

Win32Backend::Win32Backend(const std::string&) : windows_(std::make_unique<Win32Windows>()) {
    ConnectErrorStream();
    // Real pixels: the layer scales by whole factors itself (DesktopScale) rather than have
    // Windows stretch a blurred bitmap.
    SetProcessDPIAware();
    QueryPerformanceFrequency(&windows_->Frequency);
    QueryPerformanceCounter(&windows_->Start);
    // The wait's timeout, and with it the timer, in whole milliseconds rather than the
    // scheduler's default 10 to 16.
    timeBeginPeriod(1);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Win32Windows::WindowProc;
    windowClass.hInstance = windows_->Instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The executable's icon resource, where it has one.
    windowClass.hIcon = LoadIconW(windows_->Instance, L"MAINICON");
    windowClass.lpszClassName = kWindowClass;
    // No CS_DBLCLKS: the layer counts double clicks itself from plain presses.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        timeEndPeriod(1);
        throw Error("cannot register the window class");
    }
    Win32Windows::Current = windows_.get();
}

Win32Backend::~Win32Backend() {
    windows_->Slots.ForEach([this](WindowSlot& slot) {
        ::DestroyWindow(slot.Window);
        windows_->FreeSurface(slot);
        if (slot.Icon != nullptr) {
            DestroyIcon(slot.Icon);
        }
    });
    Win32Windows::Current = nullptr;
    UnregisterClassW(kWindowClass, windows_->Instance);
    timeEndPeriod(1);
}

int64_t Win32Backend::NowMs() {
    return windows_->NowUs() / 1000;
}

bool Win32Backend::WaitEvent(Event& event, int64_t deadlineMs) {
    for (;;) {
        if (!windows_->Pending.empty()) {
            event = std::move(windows_->Pending.front());
            windows_->Pending.pop_front();
            return true;
        }
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                windows_->Post(EventType::Quit, kNoWindow);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        // The pads are read in the loop, and only while one is connected but now and then.
        const int64_t padsMs = windows_->Pads.NextReadMs(NowMs(), deadlineMs != kForever);
        if (padsMs != kForever && padsMs <= NowMs()) {
            windows_->Pads.Read(NowMs(), windows_->Pending);
            continue;
        }
        DWORD timeout = INFINITE;
        if (deadlineMs != kForever) {
            const int64_t remaining = deadlineMs - NowMs();
            if (remaining <= 0) {
                return false;
            }
            if (remaining <= kShortWaitMs) {
                // A plain sleep keeps a short deadline far better than a message wait, whose
                // wake-up under Wine goes through the server; input waits that long at most.
                // Whole milliseconds of the precise clock, so as not to oversleep the deadline.
                Sleep(static_cast<DWORD>(
                    std::max<int64_t>(deadlineMs * 1000 - windows_->NowUs(), 1000) / 1000));
                continue;
            }
            timeout = static_cast<DWORD>(std::min<int64_t>(remaining - kShortWaitMs, INFINITE - 1));
        }
        if (padsMs != kForever) {
            timeout = std::min(timeout, static_cast<DWORD>(padsMs - NowMs()));
        }
        // Sleeps until a message arrives or the deadline nears; never a busy loop.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

WindowId Win32Backend::CreateWindow(const WindowOptions& options) {
    const int scale = options.Scale;
    const int width = options.Width * scale;
    const int height = options.Height * scale;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    // Only the main window has a taskbar button; the others are tool windows until they are
    // shown over an owner.
    const DWORD exStyle = options.TaskbarEntry ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    HWND window = CreateWindowExW(exStyle, kWindowClass, WideFromUtf8(options.Title).c_str(),
                                  WS_POPUP | WS_CLIPCHILDREN, left, top, width, height, nullptr,
                                  nullptr, windows_->Instance, nullptr);
    if (window == nullptr) {
        throw Error("cannot create the window \"" + options.Title + "\"");
    }
    WindowSlot slot;
    slot.Window = window;
    slot.Scale = scale;
    if (options.TaskbarEntry && options.Icon != nullptr && !options.Icon->Empty()) {
        slot.Icon = IconFrom(*options.Icon);
        if (slot.Icon != nullptr) {
            SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(slot.Icon));
            SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(slot.Icon));
        }
    }
    windows_->ApplyTextInput(window);
    return windows_->Slots.Add(slot);
}

void Win32Backend::DestroyWindow(WindowId window) {
    WindowSlot* slot = windows_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    windows_->EnableOwner(*slot);
    ::DestroyWindow(slot->Window);
    windows_->FreeSurface(*slot);
    if (slot->Icon != nullptr) {
        DestroyIcon(slot->Icon);
    }
    windows_->Slots.Remove(window);
}

void Win32Backend::ShowWindow(WindowId window, bool visible) {
    WindowSlot* slot = windows_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    if (!visible) {
        // The owner first, so that the activation goes back to it rather than to another
        // program.
        windows_->EnableOwner(*slot);
    }
    ::ShowWindow(slot->Window, visible ? SW_SHOW : SW_HIDE);
}

void Win32Backend::SetModalFor(WindowId window, WindowId owner) {
    WindowSlot* slot = windows_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    slot->ModalFor = owner;
    const WindowSlot* ownerSlot = windows_->Slot(owner);
    SetWindowLongPtrW(
        slot->Window, GWLP_HWNDPARENT,
        reinterpret_cast<LONG_PTR>(ownerSlot != nullptr ? ownerSlot->Window : nullptr));
    if (ownerSlot == nullptr) {
        return;
    }
    // The work area is that of the owner's monitor.
    RECT over;
    RECT own;
    GetWindowRect(ownerSlot->Window, &over);
    GetWindowRect(slot->Window, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(ownerSlot->Window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const Rect place =
        PlaceOver(RectOf(over), own.right - own.left, own.bottom - own.top, RectOf(work));
    SetWindowPos(slot->Window, nullptr, place.Left, place.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Backend::SetDragTest(DragTest test) {
    windows_->Drag = std::move(test);
}

void Win32Backend::ActivateWindow(WindowId window) {
    WindowSlot* slot = windows_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    if (WindowSlot* owner = windows_->Slot(slot->ModalFor); owner != nullptr) {
        // Owned: it stays above its owner, which takes no input until it goes.
        SetWindowLongPtrW(slot->Window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->Window));
        if (slot->DisabledOwner != owner->Window) {
            windows_->EnableOwner(*slot);
            EnableWindow(owner->Window, FALSE);
            slot->DisabledOwner = owner->Window;
        }
    }
    EnableWindow(slot->Window, TRUE);
    SetForegroundWindow(slot->Window);
    SetActiveWindow(slot->Window);
    SetFocus(slot->Window);
}

void Win32Backend::Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) {
    WindowSlot* slot = windows_->Slot(window);
    if (slot == nullptr || frame.Empty()) {
        return;
    }
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    const int scale = slot->Scale;
    const bool fresh =
        slot->Width != frame.Width() * scale || slot->Height != frame.Height() * scale;
    if (fresh && !windows_->MakeSurface(*slot, frame.Width() * scale, frame.Height() * scale)) {
        return;
    }
    // A new surface has none of the frame yet: all of it goes.
    const std::span<const Rect> changed = fresh ? std::span<const Rect>(&whole, 1) : areas;
    const std::size_t pitch = static_cast<std::size_t>(slot->Width) * sizeof(Pixel);
    HDC dc = GetDC(slot->Window);
    for (const Rect& area : changed) {
        const Rect clipped = Intersect(area, whole);
        if (clipped.Empty()) {
            continue;
        }
        CopyScaled(frame, clipped, scale, slot->Bits, pitch);
        GdiFlush(); // the DIB's bits were written directly
        const Rect target = ToWindow(clipped, scale);
        BitBlt(dc, target.Left, target.Top, target.Width, target.Height, slot->Memory, target.Left,
               target.Top, SRCCOPY);
    }
    ReleaseDC(slot->Window, dc);
}

int Win32Backend::DesktopScale(int width, int height) {
    DesktopHints hints;
    HDC screen = GetDC(nullptr);
    hints.DisplayDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        hints.WorkAreaWidth = work.right - work.left;
        hints.WorkAreaHeight = work.bottom - work.top;
    }
    return ScaleForDesktop(hints, width, height);
}

void Win32Backend::SetTextInput(bool enabled) {
    windows_->TextInput = enabled;
    windows_->Joiner.Reset();
    windows_->Slots.ForEach(
        [this](const WindowSlot& slot) { windows_->ApplyTextInput(slot.Window); });
}

std::string Win32Backend::ClipboardText() {
    if (!OpenClipboard(nullptr)) {
        return {};
    }
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data)); wide != nullptr) {
            text = Utf8FromWide(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool Win32Backend::ShowErrorBox(const std::string& title, const std::string& message) {
    return MessageBoxW(nullptr, WideFromUtf8(message).c_str(), WideFromUtf8(title).c_str(),
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL) != 0;
}

} // namespace platform
