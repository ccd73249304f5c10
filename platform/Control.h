#pragma once

#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/Paint.h"

#include <string>

namespace platform {

class Form;

// A visible part of a window. Controls are owned by their form, stacked in the order they are
// created (later ones lie on top), and placed relative to their parent's top-left corner.
class Control {
public:
    Control(Form& owner, Control* parent, Rect bounds);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& Owner() const { return owner_; }
    Control* Parent() const { return parent_; }
    const Rect& Bounds() const { return bounds_; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }
    // Bounds in the window's client coordinates.
    Rect WindowBounds() const;
    // The visible part of the control in window coordinates, after every ancestor's clipping.
    Rect VisibleBounds() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Part of the window's background: a drag that starts on it moves the window (presses
    // there do nothing else).
    bool MovesWindow = false;

    // Marks the control for repainting; the window repaints once when its loop is idle.
    void Invalidate();
    // Called before the window repaints, once after each Form::RequestSettle: the control
    // invalidates whatever of it has changed since it last settled.
    virtual void Settle() {}

    virtual void Paint(const PaintContext& context, const Rect& bounds) = 0;
    // Whether Paint covers every pixel of the control's bounds, hiding whatever lies beneath.
    virtual bool Opaque() const { return false; }

    // Input, in the control's own coordinates. A control that takes mouse capture receives
    // the left release wherever the pointer is.
    virtual bool CapturesMouse() const { return false; }
    virtual bool CanFocus() const { return false; }
    virtual void MouseDown(MouseButton, ShiftState, int, int, bool /*doubleClick*/) {}
    virtual void MouseUp(MouseButton, ShiftState, int, int) {}
    virtual void MouseMove(int, int) {}
    virtual void Click() {}
    virtual void KeyDown(int, ShiftState) {}
    virtual void TextInput(const std::string&) {}
    virtual void FocusChanged(bool) {}

private:
    Form& owner_;
    Control* parent_;
    Rect bounds_;
    bool visible_ = true;
};

} // namespace platform
