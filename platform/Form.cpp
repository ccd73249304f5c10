/*
 * Keeps a window's controls in a back-to-front list, paints them into a framebuffer and presents
 * the changed parts through the application's backend. Invalidate and RequestSettle only record
 * work; Repaint later settles the controls, composes the dirty rectangles and presents the damage.
 * Show and ShowModal set presentAll_ together with a full invalidation, because Repaint returns
 * early when nothing is dirty and would then present nothing.
 */
#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Damage.h"
#include "platform/Scaling.h"

#include <algorithm>

namespace platform {

namespace {

// A control under a hidden parent counts as hidden whatever its own flag says, so the walk goes up
// to the root.
bool ShownWithAncestors(const Control& control) {
    for (const Control* c = &control; c != nullptr; c = c->Parent()) {
        if (!c->Visible()) {
            return false;
        }
    }
    return true;
}

bool Hides(const Control& control, const Rect& area) {
    return ShownWithAncestors(control) && control.Opaque() && Covers(control.VisibleBounds(), area);
}

} // namespace

Form::Form(Application& app, std::string caption, int clientWidth, int clientHeight)
    : app_(app), caption_(std::move(caption)), scale_(std::clamp(app.Scale, 1, kMaxScale)),
      clientWidth_(std::max(clientWidth, 0)), clientHeight_(std::max(clientHeight, 0)) {
    dirty_.Reset(clientWidth, clientHeight);
    app_.RegisterForm(this);
    // Asked only after RegisterForm, so that a form which becomes the main one by registering gets
    // the application's title, icon and taskbar entry.
    const bool isMain = app_.MainForm() == this;
    WindowOptions options;
    options.Title = isMain ? app_.Title : caption_;
    options.Width = clientWidth;
    options.Height = clientHeight;
    options.Scale = scale_;
    options.TaskbarEntry = isMain;
    options.Icon = isMain && !app_.Icon().Empty() ? &app_.Icon() : nullptr;
    handle_ = app_.GetBackend().CreateWindow(options);
    InvalidateAll();
}

Form::~Form() {
    app_.UnregisterForm(this);
    app_.GetBackend().DestroyWindow(handle_);
}

void Form::SendToBack(Control* control) {
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [control](const auto& owned) { return owned.get() == control; });
    if (it != controls_.end()) {
        // Index 0 is the back. With A, B, C, sending C back gives C, A, B: the others keep their
        // order.
        std::rotate(controls_.begin(), it, it + 1);
        control->Invalidate();
    }
}

bool Form::IsActive() const {
    return app_.ActiveForm() == this;
}

void Form::Show() {
    if (visible_) {
        return;
    }
    visible_ = true;
    presentAll_ = true;
    InvalidateAll();
    app_.GetBackend().SetModalFor(handle_, kNoWindow);
    app_.GetBackend().ShowWindow(handle_, true);
    app_.GetBackend().ActivateWindow(handle_);
    Activated();
}

void Form::Hide() {
    if (!visible_) {
        return;
    }
    visible_ = false;
    app_.GetBackend().ShowWindow(handle_, false);
}

int Form::ShowModal() {
    ModalResult = 0;
    closeRequested_ = false;
    modal_ = true;
    visible_ = true;
    presentAll_ = true;
    InvalidateAll();
    app_.RunModal(this);
    modal_ = false;
    return ModalResult;
}

void Form::Close() {
    if (modal_) {
        closeRequested_ = true;
        if (ModalResult == 0) {
            ModalResult = 2; // cancelled: closed without a result of its own
        }
    } else {
        Hide();
    }
}

void Form::SetFocusedControl(Control* control) {
    if (control == focused_) {
        return;
    }
    Control* previous = focused_;
    // Switched before either notification, so the control losing focus already finds the new one
    // in FocusedControl.
    focused_ = control;
    if (previous != nullptr) {
        previous->FocusChanged(false);
    }
    if (focused_ != nullptr) {
        focused_->FocusChanged(true);
    }
}

void Form::Activated() {
    if (OnActivate) {
        OnActivate();
    }
}

Control* Form::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const Control& control = **it;
        if (ShownWithAncestors(control) && control.VisibleBounds().Contains(x, y)) {
            return it->get();
        }
    }
    return nullptr;
}

void Form::Invalidate(const Rect& area) {
    dirty_.Add(area);
}

void Form::RequestSettle(Control* control) {
    settle_.push_back(control);
}

void Form::Repaint() {
    // Settling may invalidate more areas, so it comes before the dirty test. A Settle must not
    // call RequestSettle, which would grow the vector under this loop.
    for (Control* control : settle_) {
        control->Settle();
    }
    settle_.clear();
    if (dirty_.Empty()) {
        return;
    }
    if (frame_.Empty()) {
        frame_ = Bitmap(clientWidth_, clientHeight_);
    }
    dirty_.Rects(repaintAreas_);
    // Emptied before composing, so an area invalidated while painting is kept for the next
    // repaint.
    dirty_.Clear();
    damage_.clear();
    for (const Rect& area : repaintAreas_) {
        Compose(area);
        if (!presentAll_) {
            TakeDamage(frame_, shown_, area, damage_);
        }
    }
    // Many scattered changes (a new game, the banner) go as one area: each area costs the
    // window system a request of its own.
    constexpr std::size_t kMostAreas = 32;
    const bool whole = presentAll_;
    // For a whole present damage_ is still empty here, so bounds stays the full client area.
    // Otherwise 33 areas become their one bounding rectangle, while 32 go separately.
    if (whole || damage_.size() > kMostAreas) {
        Rect bounds = whole ? Rect{0, 0, ClientWidth(), ClientHeight()} : Rect{};
        for (const Rect& area : damage_) {
            bounds = Union(bounds, area);
        }
        presentAll_ = false;
        damage_.assign(1, bounds);
    }
    if (!damage_.empty()) {
        app_.GetBackend().Present(handle_, frame_, damage_);
    }
    // Kept after the present, which the window shows sooner for it.
    if (whole) {
        shown_ = frame_;
    }
}

void Form::Compose(const Rect& area) {
    // Painting starts at the topmost control that hides the whole area: everything beneath
    // it would be painted over (an opaque picture hides the panel and background beneath).
    std::size_t first = controls_.size();
    // With five controls of which index 3 hides the area and 4 does not, the loop stops at first =
    // 4, and the decrement below starts the painting at 3.
    while (first > 0 && !Hides(*controls_[first - 1], area)) {
        --first;
    }
    if (first == 0) {
        PaintRect({frame_, area}, area, Color);
    } else {
        --first;
    }
    for (std::size_t i = first; i < controls_.size(); ++i) {
        const auto& control = controls_[i];
        if (!ShownWithAncestors(*control)) {
            continue;
        }
        const Rect clip = Intersect(area, control->VisibleBounds());
        if (!clip.Empty()) {
            // Pixels are limited to clip, but the control gets its full bounds, so it can place
            // its content the same whichever part is repainted.
            control->Paint({frame_, clip}, control->WindowBounds());
        }
    }
}

} // namespace platform
