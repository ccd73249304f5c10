/*
 * Draws a caption from a mask that Paint renders on demand and keeps until the caption, font
 * height or boldness changes.
 */
#include "platform/Label.h"

#include "platform/Application.h"
#include "platform/Form.h"

namespace platform {

Label::Label(Form& owner, Control* parent, Rect bounds) : Control(owner, parent, bounds) {}

void Label::SetCaption(const std::string& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    maskValid_ = false;
    Invalidate();
    if (!Announced.empty()) {
        Owner().App().Announce(Announced + caption_);
    }
}

void Label::Paint(const PaintContext& context, const Rect& bounds) {
    if (!Transparent) {
        PaintRect(context, bounds, Color);
    }
    // Colour is left out of the test because it is applied when the mask is painted, so
    // recolouring reuses the mask.
    if (!maskValid_ || maskFont_.Height != Font.Height || maskFont_.Bold != Font.Bold) {
        mask_ = Owner().App().Text().RenderMask(caption_, Font);
        maskFont_ = Font;
        maskValid_ = true;
    }
    int x = bounds.Left;
    if (Align == Alignment::Center) {
        // In a label 100 wide, a mask of 60 starts 20 in, and one of 120 starts 10 left of the
        // bounds.
        x += (bounds.Width - mask_.Width()) / 2;
    } else if (Align == Alignment::Right) {
        x += bounds.Width - mask_.Width();
    }
    PaintMask(context, x, bounds.Top, mask_, Font.Color);
}

} // namespace platform
