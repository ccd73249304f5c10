#pragma once

#include "platform/Bitmap.h"
#include "platform/Control.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/Text.h"
#include "platform/TileRegion.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Application;

// A borderless window, centred on the screen, that composes its controls into its own
// framebuffer. Created hidden; shown by the message loop (the main window) or modally.
class Form {
public:
    Form(Application& app, std::string caption, int clientWidth, int clientHeight);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& App() const { return app_; }
    WindowId Handle() const { return handle_; }
    const std::string& Caption() const { return caption_; }
    int ClientWidth() const { return clientWidth_; }
    // Window pixels per logical pixel, each way.
    int Scale() const { return scale_; }
    int ClientHeight() const { return clientHeight_; }

    Pixel Color = Rgb(0xF0, 0xF0, 0xF0);
    platform::Font Font;

    std::function<void()> OnActivate;
    std::function<void(int key, ShiftState shift)> OnKeyDown;

    template <class C, class... Args> C* Create(Control* parent, Rect bounds, Args&&... args) {
        auto control = std::make_unique<C>(*this, parent, bounds, std::forward<Args>(args)...);
        C* raw = control.get();
        controls_.push_back(std::move(control));
        Invalidate(raw->VisibleBounds());
        return raw;
    }

    // What a pad's button stands for on this window while it has the keyboard: a click on a
    // picture, or a key. The D-pad and the stick are the arrow keys on every window.
    struct PadBinding {
        Control* Picture = nullptr;
        int Key = 0;
    };
    void BindPad(PadButton button, Control* picture) { padBindings_[Index(button)] = {picture, 0}; }
    void BindPadKey(PadButton button, int key) { padBindings_[Index(button)] = {nullptr, key}; }
    PadBinding PadBindingFor(PadButton button) const { return padBindings_[Index(button)]; }

    // Puts a control beneath all the others.
    void SendToBack(Control* control);

    void Show();
    void Hide();
    // Shows the window above the others, which take no input until it closes, and runs a
    // nested message loop until it does. Returns the modal result (0 when the program ends).
    int ShowModal();
    // Ends the modal loop of this window; on any other window, hides it.
    void Close();
    int ModalResult = 0;

    bool Visible() const { return visible_; }
    bool IsModal() const { return modal_; }
    // The window that takes keys and clicks: the top modal window, else the main window.
    bool IsActive() const;

    Control* FocusedControl() const { return focused_; }
    void SetFocusedControl(Control* control);

    // Topmost visible control under a client point, or nullptr.
    Control* ControlAt(int x, int y) const;

    void Invalidate(const Rect& area);
    void InvalidateAll() { Invalidate({0, 0, ClientWidth(), ClientHeight()}); }
    // Asks for `control`'s Settle before the next repaint: a control that works out what it
    // changed only once its drawing is done.
    void RequestSettle(Control* control);
    bool Dirty() const { return !dirty_.Empty() || !settle_.empty(); }
    // Composes the dirty region and hands the backend the parts that differ from what the
    // window shows.
    void Repaint();
    const Bitmap& Frame() const { return frame_; }

private:
    friend class Application;
    void Activated();

    static std::size_t Index(PadButton button) { return static_cast<std::size_t>(button); }

    Application& app_;
    std::string caption_;
    int scale_; // the display scale it was created at
    std::array<PadBinding, kPadButtonCount> padBindings_{};
    WindowId handle_ = kNoWindow;
    void Compose(const Rect& area);

    int clientWidth_;
    int clientHeight_;
    // The window's pixels, made at its first painting: only shown windows are painted.
    Bitmap frame_;
    TileRegion dirty_;
    // What the window shows: the frame as last presented, to present only what differs. Empty
    // until the first present, which always takes the whole frame (presentAll_ starts true): a
    // window never shown costs no copy.
    Bitmap shown_;
    // The next present takes the whole frame: the window is shown anew, and a backend may
    // have dropped its pixels meanwhile.
    bool presentAll_ = true;
    std::vector<Control*> settle_;
    std::vector<Rect> repaintAreas_;
    std::vector<Rect> damage_;
    bool visible_ = false;
    bool modal_ = false;
    bool closeRequested_ = false;
    Control* focused_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
};

} // namespace platform
