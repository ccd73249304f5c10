/*
 * Places a control in its window by walking up the parent chain, and hands that area to the form
 * when the control needs repainting.
 */
#include "platform/Control.h"

#include "platform/Form.h"

namespace platform {

Control::Control(Form& owner, Control* parent, Rect bounds)
    : owner_(owner), parent_(parent), bounds_(bounds) {}

Rect Control::WindowBounds() const {
    Rect result = bounds_;
    for (const Control* p = parent_; p != nullptr; p = p->parent_) {
        result = result.Offset(p->bounds_.Left, p->bounds_.Top);
    }
    return result;
}

Rect Control::VisibleBounds() const {
    Rect result = WindowBounds();
    for (const Control* p = parent_; p != nullptr; p = p->parent_) {
        result = Intersect(result, p->WindowBounds());
    }
    return result;
}

void Control::SetVisible(bool visible) {
    if (visible != visible_) {
        // VisibleBounds does not look at this flag, so hiding a control still repaints the area it
        // leaves.
        visible_ = visible;
        owner_.Invalidate(VisibleBounds());
    }
}

void Control::Invalidate() {
    owner_.Invalidate(VisibleBounds());
}

} // namespace platform
