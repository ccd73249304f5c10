/*
 * Turns backend events, repaints and timers into calls on forms and controls, one piece of work
 * per turn of the loop. ActiveForm, the top of the modal stack or else the main form, decides who
 * takes keys and presses. RunModal nests the same loop above the current one, so handlers can run
 * inside handlers, and shared state such as the capture is settled before a handler is called. A
 * left press may set the capture, which the matching release turns into a click. Setting
 * terminated_ ends the nested loops and the outer one alike.
 */
#include "platform/Application.h"

#include "platform/Control.h"
#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/ModalPlacement.h"
#include "platform/Scaling.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace platform {

// The drag test captures this, so the destructor withdraws it first. The backend is held by
// reference and must outlive the application.
Application::Application(Backend& backend) : backend_(backend) {
    backend_.SetDragTest(
        [this](WindowId window, int x, int y) { return MovesWindow(window, x, y); });
}

Application::~Application() {
    backend_.SetDragTest(nullptr);
    // Windows go in the reverse order of their creation, while the loop's state still exists.
    while (!owned_.empty()) {
        owned_.pop_back();
    }
}

void Application::Initialize() {
    icon_ = Bitmap::LoadFromResourceName("MAINICON");
}

// Takes the main role whenever it is vacant, so a form registered after the main one was
// unregistered becomes the main form.
void Application::RegisterForm(Form* form) {
    forms_.push_back(form);
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    }
}

// Clears the pointers through which input would still reach the form. Erasing from the modal stack
// does nothing for a form that is not on it.
void Application::UnregisterForm(Form* form) {
    std::erase(forms_, form);
    std::erase(modalStack_, form);
    pads_.Forget(*form);
    // The capture is dropped without the mouse-up that CancelCapture sends, since the control's
    // form is going away.
    if (capture_ != nullptr && &capture_->Owner() == form) {
        capture_ = nullptr;
    }
    if (mainForm_ == form) {
        mainForm_ = nullptr;
    }
}

// Timers are held as plain pointers and not owned: one must be removed before it is destroyed, or
// the deadline scans would read a dead object.
void Application::AddTimer(Timer* timer) {
    timers_.push_back(timer);
}
void Application::RemoveTimer(Timer* timer) {
    std::erase(timers_, timer);
}

// Null while no form is registered. A form that is neither main nor modal is never the active one,
// so it gets no keys or mouse presses.
Form* Application::ActiveForm() const {
    return modalStack_.empty() ? mainForm_ : modalStack_.back();
}

Form* Application::FindForm(WindowId window) const {
    for (Form* form : forms_) {
        if (form->Handle() == window) {
            return form;
        }
    }
    return nullptr;
}

void Application::Run() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
    }
    while (!terminated_) {
        ProcessOne(kForever);
    }
}

// Only sets the flag. The handler now running finishes, and each loop notices on its next test.
void Application::Terminate() {
    terminated_ = true;
}

void Application::ShowException(const std::exception& error) {
    if (!backend_.ShowErrorBox(Title, error.what())) {
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), error.what());
    }
}

// The condition is tested before each turn, so one that already holds returns at once without
// handling anything. The limit lives in limit_ so that a RunModal nested inside obeys it too. At
// time 1000 with a timeout of 200 it is 1200, and a timer due at exactly 1200 still fires in the
// inner loop. The outer limit is put back for nested calls.
bool Application::RunUntil(const std::function<bool()>& done, int64_t timeoutMs) {
    const int64_t outer = limit_;
    limit_ = Now() + timeoutMs;
    while (!done() && !terminated_) {
        if (Now() >= limit_) {
            // What falls due at the limit itself still happens.
            while (!done() && !terminated_ && ProcessPending()) {
            }
            break;
        }
        ProcessOne(limit_);
    }
    limit_ = outer;
    return done();
}

void Application::RunFor(int64_t milliseconds) {
    RunUntil([] { return false; }, milliseconds);
}

// Returns only once the form asks to close or the program ends. The capture and held pad presses
// are cancelled first, while the window below is still active, because their releases would
// otherwise arrive when that window no longer takes input.
void Application::RunModal(Form* form) {
    CancelCapture();
    pads_.CancelPresses();
    // Read before the push; afterwards ActiveForm would return the new form as its own owner.
    Form* below = ActiveForm();
    modalStack_.push_back(form);
    const WindowId owner = below != nullptr ? below->Handle() : kNoWindow;
    backend_.SetModalFor(form->Handle(), owner);
    backend_.ShowWindow(form->Handle(), true);
    PlaceModal(modalStack_.size() - 1);
    backend_.ActivateWindow(form->Handle());
    form->Activated();
    while (!form->closeRequested_ && !terminated_) {
        if (limit_ != kForever && Now() >= limit_) {
            // Only a test's clock has a limit; a modal window left open there is a test fault.
            std::erase(modalStack_, form);
            form->Hide();
            throw Error("time limit reached with the window \"" + form->Caption() +
                        "\" still shown modally");
        }
        ProcessOne(limit_);
    }
    // Must precede the ActiveForm call below, which then yields the window underneath.
    std::erase(modalStack_, form);
    form->Hide();
    if (terminated_) {
        return;
    }
    Form* next = ActiveForm();
    if (next != nullptr) {
        // X gives the focus to nobody when a window closes; hand it back explicitly.
        backend_.ActivateWindow(next->Handle());
        next->Activated();
    }
}

bool Application::NextEvent(Event& event, int64_t deadlineMs) {
    // Handlers move the focus (an activation handler focusing a name box, a window closing),
    // so text input is matched to the focus here, before any input is read: a key typed as
    // the very first event must already arrive with its character.
    UpdateTextInput();
    return backend_.WaitEvent(event, deadlineMs);
}

// A deadline of Now() makes the wait a mere poll. The short-circuit lets a timer fire only in a
// turn that had neither input nor painting, so a tick's drawing is shown before the next tick
// runs.
bool Application::ProcessPending() {
    Event event;
    if (NextEvent(event, Now())) {
        Dispatch(event);
        return true;
    }
    return PaintDirty() || FireDueTimer();
}

void Application::ProcessOne(int64_t limit) {
    if (ProcessPending()) {
        return;
    }
    // Reached only when nothing was due. If the wait ends without an event, nothing happens here;
    // the next turn finds the timer that has come due.
    Event event;
    if (NextEvent(event, NextDeadline(limit))) {
        Dispatch(event);
    }
}

bool Application::PaintDirty() {
    bool painted = false;
    for (Form* form : forms_) {
        // A hidden form does not count as work even when dirty, so it cannot keep the loop from
        // reaching the timers.
        if (form->Visible() && form->Dirty()) {
            form->Repaint();
            painted = true;
        }
    }
    return painted;
}

// Picks the earliest deadline, and on a tie the timer added first. With deadlines 100 and 90 at
// time 120, the 90 fires now and the 100 in a later turn. Fire is called after the scan, so its
// handler may add or remove timers without disturbing the iteration.
bool Application::FireDueTimer() {
    const int64_t now = Now();
    Timer* due = nullptr;
    for (Timer* timer : timers_) {
        if (timer->Armed() && timer->Deadline() <= now &&
            (due == nullptr || timer->Deadline() < due->Deadline())) {
            due = timer;
        }
    }
    if (due == nullptr) {
        return false;
    }
    due->Fire(now);
    return true;
}

int64_t Application::NextDeadline(int64_t limit) const {
    int64_t deadline = limit;
    for (const Timer* timer : timers_) {
        // kForever is -1, so it needs its own test: no real deadline compares less than it.
        // Without a limit, timers at 500 and 300 give 300; a limit of 200 stays 200.
        if (timer->Armed() && (deadline == kForever || timer->Deadline() < deadline)) {
            deadline = timer->Deadline();
        }
    }
    return deadline;
}

void Application::UpdateTextInput() {
    Form* active = ActiveForm();
    const bool wanted = active != nullptr && active->FocusedControl() != nullptr &&
                        active->FocusedControl()->CanFocus();
    // The backend hears of changes only, since this runs before every wait.
    if (wanted != textInput_) {
        textInput_ = wanted;
        backend_.SetTextInput(wanted);
    }
    // Becomes null when text input is off, so the same box gaining the focus again counts as a
    // change and its area is reported anew.
    const Control* box = wanted ? active->FocusedControl() : nullptr;
    if (box != textInputControl_) {
        textInputControl_ = box;
        if (box != nullptr) {
            backend_.SetTextInputArea(active->Handle(), box->VisibleBounds());
        }
    }
}

// Dispatched directly, not queued: the key's handler has run by the time this returns.
void Application::SendKey(int key) {
    Event event;
    event.Type = EventType::KeyDown;
    event.Key = key;
    Dispatch(event);
}

namespace {

// Button and Shift keep Event's defaults, which the callers rely on to mean a plain left button.
Event LeftButton(EventType type, WindowId window, int x, int y) {
    Event event;
    event.Type = type;
    event.Window = window;
    event.X = x;
    event.Y = y;
    return event;
}

} // namespace

// Already logical: past the mapping that a backend's window pixels go through.
void Application::PressAt(WindowId window, int x, int y) {
    DispatchMouseDown(LeftButton(EventType::MouseDown, window, x, y));
}

void Application::MoveTo(WindowId window, int x, int y) {
    DispatchMouseMove(LeftButton(EventType::MouseMove, window, x, y));
}

void Application::ReleaseAt(WindowId window, int x, int y) {
    DispatchMouseUp(LeftButton(EventType::MouseUp, window, x, y));
}

void Application::Dispatch(const Event& event) {
    switch (event.Type) {
    case EventType::Call:
        if (event.Action) {
            event.Action();
        }
        break;
    case EventType::Quit:
        Terminate();
        break;
    case EventType::CloseRequest:
        DispatchClose(event);
        break;
    case EventType::FocusIn:
        DispatchFocusIn(event);
        break;
    case EventType::KeyDown: {
        // Keys go to the program's own notion of the active window, whatever window the
        // backend says had the focus.
        Form* form = ActiveForm();
        if (form == nullptr) {
            break;
        }
        // A focused control takes the key in place of the form's OnKeyDown; the form does not see
        // it as well.
        if (Control* focused = form->FocusedControl()) {
            focused->KeyDown(event.Key, event.Shift);
        } else if (form->OnKeyDown) {
            form->OnKeyDown(event.Key, event.Shift);
        }
        break;
    }
    case EventType::TextInput: {
        Form* form = ActiveForm();
        if (form != nullptr && form->FocusedControl() != nullptr) {
            form->FocusedControl()->TextInput(event.Text);
        }
        break;
    }
    case EventType::MouseDown:
        DispatchMouseDown(Logical(event));
        break;
    case EventType::MouseUp:
        DispatchMouseUp(Logical(event));
        break;
    case EventType::MouseMove:
        DispatchMouseMove(Logical(event));
        break;
    case EventType::TouchDown: {
        // Touches are mapped first because PressAt, MoveTo and ReleaseAt expect logical points.
        const Event at = Logical(event);
        touch_.Down(at.Window, at.X, at.Y);
        break;
    }
    case EventType::TouchMove: {
        const Event at = Logical(event);
        touch_.Move(at.Window, at.X, at.Y);
        break;
    }
    case EventType::TouchUp: {
        const Event at = Logical(event);
        touch_.Up(at.Window, at.X, at.Y);
        break;
    }
    case EventType::TouchCancel:
        touch_.Cancel();
        break;
    case EventType::PadDown:
        pads_.Down(event.Pad, event.PadKey);
        break;
    case EventType::PadUp:
        pads_.Up(event.Pad, event.PadKey);
        break;
    case EventType::PadMotion:
        pads_.Motion(event.Pad, event.Axis, event.AxisValue);
        break;
    case EventType::PadRemoved:
        pads_.Removed(event.Pad);
        break;
    case EventType::WorkAreaChanged:
        // Owners first: each window goes over its owner's new place.
        for (std::size_t index = 0; index < modalStack_.size(); ++index) {
            PlaceModal(index);
        }
        break;
    }
}

// An empty work area means the backend places modal windows itself. The lowest modal window goes
// over the main form, each higher one over its predecessor, and the work area stands in for an
// owner that is absent or has an empty rectangle.
void Application::PlaceModal(std::size_t index) {
    const Rect work = backend_.WorkArea();
    if (work.Empty()) {
        return;
    }
    const Form* owner = index > 0 ? modalStack_[index - 1] : mainForm_;
    const WindowId window = modalStack_[index]->Handle();
    const Rect size = backend_.WindowRect(window);
    const Rect over = owner != nullptr ? backend_.WindowRect(owner->Handle()) : work;
    const Rect place = PlaceOver(over.Empty() ? work : over, size.Width, size.Height, work);
    backend_.MoveWindow(window, place.Left, place.Top);
}

// Closing the main window ends the program even under a modal one, whose loop also watches
// terminated_. Of the others, only the topmost modal window reacts.
void Application::DispatchClose(const Event& event) {
    Form* form = FindForm(event.Window);
    if (form == nullptr) {
        return;
    }
    if (form == mainForm_) {
        Terminate();
    } else if (form == ActiveForm() && form->IsModal()) {
        form->Close();
    }
}

void Application::DispatchFocusIn(const Event& event) {
    // A window manager may focus a window that lies under a modal one (a click on it): the
    // keyboard goes back to the window that takes it, so the window system's own keys
    // (Alt+F4) reach that one too.
    Form* form = FindForm(event.Window);
    Form* active = ActiveForm();
    // The form != active test also ends the exchange: the focus event that this activation brings
    // names the active form and triggers nothing further.
    if (form != nullptr && active != nullptr && form != active && active->Visible()) {
        backend_.ActivateWindow(active->Handle());
    }
}

Event Application::Logical(const Event& event) const {
    Event logical = event;
    const Form* form = FindForm(event.Window);
    const int scale = form != nullptr ? form->Scale() : 1;
    logical.X = ToLogical(event.X, scale);
    logical.Y = ToLogical(event.Y, scale);
    return logical;
}

bool Application::MovesWindow(WindowId window, int x, int y) const {
    // Only where a press does nothing else, never on a disabled window. SDL asks while it
    // reads the press, possibly before the loop has taken the input queued ahead of it, so
    // the answer leans on nothing that input changes but the window's modality.
    Form* form = FindForm(window);
    if (form == nullptr || form != ActiveForm()) {
        return false;
    }
    const Control* control =
        form->ControlAt(ToLogical(x, form->Scale()), ToLogical(y, form->Scale()));
    return control == nullptr || control->MovesWindow;
}

void Application::DispatchMouseDown(const Event& event) {
    Form* form = FindForm(event.Window);
    // Windows below a modal one are disabled; X delivers their clicks anyway.
    if (form == nullptr || form != ActiveForm()) {
        return;
    }
    const int64_t now = Now();
    // Both limits are inclusive, and the distance counts per axis. WasDouble keeps a third press
    // from pairing with the second: presses at 0, 200, 400 and 600 ms on one spot come out as
    // single, double, single, double.
    const bool isDouble = lastPress_.Valid && !lastPress_.WasDouble &&
                          lastPress_.Window == event.Window && lastPress_.Button == event.Button &&
                          now - lastPress_.Time <= kDoubleClickMs &&
                          std::abs(event.X - lastPress_.X) <= kDoubleClickDistance &&
                          std::abs(event.Y - lastPress_.Y) <= kDoubleClickDistance;
    lastPress_ = {now, event.Window, event.Button, event.X, event.Y, isDouble, true};

    Control* control = form->ControlAt(event.X, event.Y);
    if (control == nullptr) {
        return;
    }
    // Set before MouseDown, so that if the handler opens a modal window, CancelCapture finds the
    // control and releases it. A double-click press captures but leaves the click unarmed, so its
    // release brings MouseUp without Click.
    if (event.Button == MouseButton::Left && control->CapturesMouse()) {
        capture_ = control;
        clickArmed_ = !isDouble;
    }
    const Rect bounds = control->WindowBounds();
    control->MouseDown(event.Button, event.Shift, event.X - bounds.Left, event.Y - bounds.Top,
                       isDouble);
}

// With a capture, the release goes to the captured control wherever the pointer is, even over
// another window; it is a click only inside the control's visible part on its own form.
void Application::DispatchMouseUp(const Event& event) {
    Form* form = FindForm(event.Window);
    if (event.Button == MouseButton::Left && capture_ != nullptr) {
        Control* target = capture_;
        const bool click = clickArmed_ && &target->Owner() == form &&
                           target->VisibleBounds().Contains(event.X, event.Y);
        // Cleared before Click, which may open a modal window: CancelCapture would otherwise send
        // this control a second mouse-up. The control must survive its Click, as MouseUp follows.
        capture_ = nullptr;
        clickArmed_ = false;
        const Rect bounds = target->WindowBounds();
        // The click comes first, so the released picture returns only when the action is done.
        if (click) {
            target->Click();
        }
        target->MouseUp(event.Button, event.Shift, event.X - bounds.Left, event.Y - bounds.Top);
        return;
    }
    if (form == nullptr || form != ActiveForm()) {
        return;
    }
    if (Control* control = form->ControlAt(event.X, event.Y)) {
        const Rect bounds = control->WindowBounds();
        control->MouseUp(event.Button, event.Shift, event.X - bounds.Left, event.Y - bounds.Top);
    }
}

// Moves reach a control only while it holds the capture. The position is relative to the control
// and may be negative or beyond its size.
void Application::DispatchMouseMove(const Event& event) {
    if (capture_ != nullptr && capture_->Owner().Handle() == event.Window) {
        const Rect bounds = capture_->WindowBounds();
        capture_->MouseMove(event.X - bounds.Left, event.Y - bounds.Top);
    }
}

void Application::CancelCapture() {
    if (capture_ == nullptr) {
        return;
    }
    Control* target = capture_;
    capture_ = nullptr;
    clickArmed_ = false;
    // Control-relative -1, -1 lies outside the control, so the release looks like one made off it.
    // The capture is already cleared in case the handler comes back here.
    target->MouseUp(MouseButton::Left, {}, -1, -1);
}

} // namespace platform
