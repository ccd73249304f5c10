#pragma once

#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/PadInput.h"
#include "platform/Text.h"
#include "platform/TouchInput.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Control;
class Form;
class Timer;

// The program's application object: owns the windows, runs the message loop on one thread,
// and routes input. Timers, modality, mouse capture, click synthesis and repainting live here
// once, above whichever backend supplies the windows and the clock.
class Application {
public:
    explicit Application(Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Title of the taskbar entry and of error message boxes.
    std::string Title = "Tanglepath";
    // The display scale of the windows created from now on (1 to 4): each shows its frame
    // with every pixel as a Scale x Scale block.
    int Scale = 1;

    // Loads the taskbar icon "MAINICON"; throws platform::Error when it is missing.
    void Initialize();

    // Creates and owns a window; the first one created is the main window.
    template <class T, class... Args> T* CreateForm(Args&&... args) {
        auto form = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = form.get();
        owned_.push_back(std::move(form));
        return raw;
    }

    // Shows the main window and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ShowException(const std::exception& error);

    // Drives the loop until `done` holds, the program ends, or `timeoutMs` of the backend's
    // clock pass. Returns whether `done` held. For tests on a virtual clock.
    bool RunUntil(const std::function<bool()>& done, int64_t timeoutMs);
    void RunFor(int64_t milliseconds);

    Form* MainForm() const { return mainForm_; }
    // The window that takes keys and clicks.
    Form* ActiveForm() const;
    Backend& GetBackend() const { return backend_; }
    TextRenderer& Text() { return text_; }
    const Bitmap& Icon() const { return icon_; }
    int64_t Now() const { return backend_.NowMs(); }

    // Devices that stand in for the keyboard and the mouse (a touch screen, a pad) act through
    // these, with exactly the effect of the key or the left button: a key for the window that
    // has the keyboard; a press, a move and a release at a point of a window (logical client
    // coordinates), which click what lies there under the mouse's rules.
    void SendKey(int key);
    void PressAt(WindowId window, int x, int y);
    void MoveTo(WindowId window, int x, int y);
    void ReleaseAt(WindowId window, int x, int y);

    // Tells assistive tools what changed where they cannot see it (a score, the end of a
    // game); window systems without them ignore it.
    void Announce(const std::string& text) { backend_.Announce(text); }

    // The double-click rule: a second press of the same button within this time and distance
    // of the first is a double-click press; a third is a plain press again.
    static constexpr int64_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 2;

    // For windows and timers.
    void RegisterForm(Form* form);
    void UnregisterForm(Form* form);
    void AddTimer(Timer* timer);
    void RemoveTimer(Timer* timer);
    void RunModal(Form* form);

private:
    // One turn of the loop: pending input first, then repaints, then one due timer, else a
    // wait for the next input or deadline (not later than `limit`).
    void ProcessOne(int64_t limit);
    // The input, repaints and timer ticks already due, one of them; false when none was.
    bool ProcessPending();
    bool NextEvent(Event& event, int64_t deadlineMs);
    bool PaintDirty();
    bool FireDueTimer();
    int64_t NextDeadline(int64_t limit) const;
    void Dispatch(const Event& event);
    // A mouse event with its position in the window's logical pixels.
    Event Logical(const Event& event) const;
    void DispatchMouseDown(const Event& event);
    void DispatchMouseUp(const Event& event);
    void DispatchMouseMove(const Event& event);
    void DispatchClose(const Event& event);
    void DispatchFocusIn(const Event& event);
    // The drag test the backend asks: the window's background, where no control takes input.
    bool MovesWindow(WindowId window, int x, int y) const;
    Form* FindForm(WindowId window) const;
    // Ends a left-button capture early (a window opens modally over it): the control gets its
    // mouse-up, without a click.
    void CancelCapture();
    void UpdateTextInput();
    // Puts modalStack_[index] over the window below it, where the backend leaves that to us.
    void PlaceModal(std::size_t index);

    Backend& backend_;
    TextRenderer text_;
    Bitmap icon_;
    std::vector<std::unique_ptr<Form>> owned_;
    std::vector<Form*> forms_;
    std::vector<Timer*> timers_;
    std::vector<Form*> modalStack_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    bool textInput_ = false;
    const Control* textInputControl_ = nullptr;
    TouchInput touch_{*this};
    PadInput pads_{*this};
    int64_t limit_ = kForever;

    Control* capture_ = nullptr;
    bool clickArmed_ = false;
    struct Press {
        int64_t Time = 0;
        WindowId Window = kNoWindow;
        MouseButton Button = MouseButton::Left;
        int X = 0;
        int Y = 0;
        bool WasDouble = false;
        bool Valid = false;
    } lastPress_;
};

} // namespace platform
