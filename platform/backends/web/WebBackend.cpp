#include "platform/backends/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/Scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The page side lives in WebPage.js beside this file, compiled in ahead of the program. The
// JavaScript below goes through the C++ preprocessor and the formatter: no => or ===, which they
// split.

EM_JS(void, PageStart, (), { TanglepathPage.start(); });
EM_JS(void, PageEnd, (), { TanglepathPage.end(); });

EM_ASYNC_JS(void, PageWait, (double deadline), { await TanglepathPage.wait(deadline); });

// Fills fields with type, window, key, shift bits, button, x, y, and a pad's number, button,
// axis and value, and returns the event's text (malloc'd UTF-8, or null); type -1 when the
// queue is empty.
EM_JS(char*, PageTakeEvent, (int32_t * fields), {
    const event = TanglepathPage.take();
    const base = fields >> 2;
    if (!event) {
        HEAP32[base] = -1;
        return 0;
    }
    HEAP32[base] = event.type;
    HEAP32[base + 1] = event.window || 0;
    HEAP32[base + 2] = event.key || 0;
    HEAP32[base + 3] = event.shift || 0;
    HEAP32[base + 4] = event.button || 0;
    HEAP32[base + 5] = event.x || 0;
    HEAP32[base + 6] = event.y || 0;
    HEAP32[base + 7] = event.pad || 0;
    HEAP32[base + 8] = event.padKey || 0;
    HEAP32[base + 9] = event.axis || 0;
    HEAP32[base + 10] = event.value || 0;
    if (!event.text) {
        return 0;
    }
    const size = lengthBytesUTF8(event.text) + 1;
    const text = _malloc(size);
    stringToUTF8(event.text, text, size);
    return text;
});

EM_JS(int, PageCreateWindow,
      (const char* title, int width, int height, int scale, int isMain, const uint8_t* icon,
       int iconWidth, int iconHeight),
      {
          const picture =
              icon ? TanglepathPage.iconCanvas(
                         new Uint8ClampedArray(HEAPU8.buffer, icon, iconWidth * iconHeight * 4),
                         iconWidth, iconHeight)
                   : null;
          return TanglepathPage.createWindow(UTF8ToString(title), width, height, scale, isMain != 0,
                                             picture);
      });
EM_JS(void, PageDestroyWindow, (int id), { TanglepathPage.destroyWindow(id); });
EM_JS(void, PageShowWindow, (int id, int visible),
      { TanglepathPage.showWindow(id, visible != 0); });
EM_JS(void, PageActivateWindow, (int id), { TanglepathPage.activateWindow(id); });
// Fills left, top, width and height.
EM_JS(void, PageWorkArea, (int32_t * fields), {
    const area = TanglepathPage.workArea();
    HEAP32.set([ area.left, area.top, area.width, area.height ], fields >> 2);
});
EM_JS(void, PageWindowRect, (int id, int32_t* fields), {
    const area = TanglepathPage.windowRect(id);
    HEAP32.set([ area.left, area.top, area.width, area.height ], fields >> 2);
});
EM_JS(void, PageMoveWindow, (int id, int x, int y), { TanglepathPage.moveWindow(id, x, y); });
EM_JS(void, PagePresent, (int id, const uint8_t* rgba, int x, int y, int width, int height), {
    TanglepathPage.present(id, new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), x, y,
                           width, height);
});
EM_JS(void, PageBeginDrag, (int id), { TanglepathPage.beginDrag(id); });
EM_JS(void, PageSetTextInput, (int enabled), { TanglepathPage.setTextInput(enabled != 0); });
EM_JS(void, PageSetTextInputArea, (int id, int x, int y, int width, int height),
      { TanglepathPage.setTextInputArea(id, x, y, width, height); });
EM_JS(void, PageAnnounce, (const char* text), { TanglepathPage.announce(UTF8ToString(text)); });
EM_JS(char*, PageClipboardText, (), {
    const text = TanglepathPage.clipboardText();
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, PageShowError, (const char* title, const char* message),
      { TanglepathPage.showError(UTF8ToString(title), UTF8ToString(message)); });

MouseButton ButtonFrom(int button) {
    // DOM buttons: 0 left, 1 middle, 2 right.
    switch (button) {
    case 1:
        return MouseButton::Middle;
    case 2:
        return MouseButton::Right;
    default:
        return MouseButton::Left;
    }
}

// 0x00RRGGBB pixels to the canvas's RGBA bytes.
void ToRgba(const Bitmap& frame, const Rect& area, std::vector<uint8_t>& out) {
    out.resize(static_cast<std::size_t>(area.Width) * area.Height * 4);
    uint8_t* dst = out.data();
    for (int y = area.Top; y < area.Bottom(); ++y) {
        const Pixel* row = frame.Row(y);
        for (int x = area.Left; x < area.Right(); ++x) {
            const Pixel p = row[x];
            *dst++ = static_cast<uint8_t>(p >> 16);
            *dst++ = static_cast<uint8_t>(p >> 8);
            *dst++ = static_cast<uint8_t>(p);
            *dst++ = 0xFF;
        }
    }
}

} // namespace

WebBackend::WebBackend(const std::string&) {
    PageStart();
}

WebBackend::~WebBackend() {
    PageEnd();
}

int64_t WebBackend::NowMs() {
    return static_cast<int64_t>(std::floor(emscripten_get_now()));
}

bool WebBackend::TakeEvent(Event& event) {
    enum {
        kType,
        kWindow,
        kKey,
        kShift,
        kButton,
        kX,
        kY,
        kPad,
        kPadKey,
        kAxis,
        kValue,
        kFieldCount
    };
    for (;;) {
        int32_t fields[kFieldCount] = {};
        char* text = PageTakeEvent(fields);
        if (fields[kType] < 0) {
            return false;
        }
        event = Event{};
        event.Type = static_cast<EventType>(fields[kType]);
        event.Window = fields[kWindow];
        event.Key = fields[kKey];
        event.Shift = {(fields[kShift] & 1) != 0, (fields[kShift] & 2) != 0,
                       (fields[kShift] & 4) != 0};
        event.Button = ButtonFrom(fields[kButton]);
        // The page reports window pixels, the window's own pixels at its scale, whatever size
        // the page shows the canvas at.
        event.X = fields[kX];
        event.Y = fields[kY];
        event.Pad = fields[kPad];
        event.PadKey = static_cast<PadButton>(std::clamp(fields[kPadKey], 0, kPadButtonCount - 1));
        event.Axis = fields[kAxis] == 1 ? PadAxis::LeftY : PadAxis::LeftX;
        event.AxisValue = fields[kValue];
        if (text != nullptr) {
            event.Text = text;
            std::free(text);
        }
        // Buttons past the third (back, forward) are not the layer's.
        const bool mouse = event.Type == EventType::MouseDown || event.Type == EventType::MouseUp;
        if (mouse && fields[kButton] > 2) {
            continue;
        }
        // A press that moves the window is the page's, as a window manager's would be.
        if (event.Type == EventType::MouseDown && event.Button == MouseButton::Left && dragTest_ &&
            dragTest_(event.Window, event.X, event.Y)) {
            PageBeginDrag(event.Window);
            continue;
        }
        return true;
    }
}

bool WebBackend::WaitEvent(Event& event, int64_t deadlineMs) {
    for (;;) {
        if (TakeEvent(event)) {
            return true;
        }
        if (deadlineMs != kForever && NowMs() >= deadlineMs) {
            return false;
        }
        PageWait(deadlineMs == kForever ? -1.0 : static_cast<double>(deadlineMs));
    }
}

WindowId WebBackend::CreateWindow(const WindowOptions& options) {
    std::vector<uint8_t> icon;
    const bool withIcon = options.TaskbarEntry && options.Icon != nullptr && !options.Icon->Empty();
    if (withIcon) {
        ToRgba(*options.Icon, {0, 0, options.Icon->Width(), options.Icon->Height()}, icon);
    }
    const int scale = options.Scale;
    const WindowId id = PageCreateWindow(
        options.Title.c_str(), options.Width, options.Height, scale, options.TaskbarEntry ? 1 : 0,
        withIcon ? icon.data() : nullptr, withIcon ? options.Icon->Width() : 0,
        withIcon ? options.Icon->Height() : 0);
    windows_.Put(id, {});
    return id;
}

void WebBackend::DestroyWindow(WindowId window) {
    windows_.Remove(window);
    PageDestroyWindow(window);
}

void WebBackend::ShowWindow(WindowId window, bool visible) {
    PageShowWindow(window, visible ? 1 : 0);
}

void WebBackend::SetModalFor(WindowId, WindowId) {
    // The layer places a modal window over its owner, and the page keeps the latest window
    // activated above the others.
}

void WebBackend::ActivateWindow(WindowId window) {
    PageActivateWindow(window);
}

Rect WebBackend::WorkArea() {
    int32_t fields[4] = {};
    PageWorkArea(fields);
    return {fields[0], fields[1], fields[2], fields[3]};
}

Rect WebBackend::WindowRect(WindowId window) {
    int32_t fields[4] = {};
    PageWindowRect(window, fields);
    return {fields[0], fields[1], fields[2], fields[3]};
}

void WebBackend::MoveWindow(WindowId window, int left, int top) {
    PageMoveWindow(window, left, top);
}

void WebBackend::Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) {
    if (windows_.Find(window) == nullptr) {
        return;
    }
    // A canvas keeps its pixels.
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    for (const Rect& changed : areas) {
        const Rect area = Intersect(changed, whole);
        if (area.Empty()) {
            continue;
        }
        ToRgba(frame, area, staging_);
        PagePresent(window, staging_.data(), area.Left, area.Top, area.Width, area.Height);
    }
}

void WebBackend::SetDragTest(DragTest test) {
    dragTest_ = std::move(test);
}

int WebBackend::DesktopScale(int, int) {
    // The page scales every window itself, to fit the viewport and to the device's pixel
    // ratio in the canvases' backing stores.
    return 1;
}

void WebBackend::SetTextInput(bool enabled) {
    PageSetTextInput(enabled ? 1 : 0);
}

void WebBackend::SetTextInputArea(WindowId window, const Rect& area) {
    PageSetTextInputArea(window, area.Left, area.Top, area.Width, area.Height);
}

void WebBackend::Announce(const std::string& text) {
    PageAnnounce(text.c_str());
}

std::string WebBackend::ClipboardText() {
    char* text = PageClipboardText();
    std::string result = text;
    std::free(text);
    return result;
}

bool WebBackend::ShowErrorBox(const std::string& title, const std::string& message) {
    PageShowError(title.c_str(), message.c_str());
    // The page's note is no dialog: the line goes to the console, the page's error stream, too.
    return false;
}

} // namespace platform
