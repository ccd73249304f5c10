/*
 * Paints a panel from the outside in: the fill, the outer bevel along the edge, then the inner
 * bevel one pixel further in.
 */
#include "platform/Panel.h"

namespace platform {

namespace {

void PaintBevel(const PaintContext& context, const Rect& r, Bevel bevel, Pixel highlight,
                Pixel shadow) {
    if (bevel == Bevel::None) {
        return;
    }
    // Raised and lowered differ only in which colour takes which pair of edges.
    const Pixel topLeft = bevel == Bevel::Raised ? highlight : shadow;
    const Pixel bottomRight = bevel == Bevel::Raised ? shadow : highlight;
    PaintRect(context, {r.Left, r.Top, r.Width, 1}, topLeft);
    PaintRect(context, {r.Left, r.Top, 1, r.Height}, topLeft);
    // Drawn after the top and left edges, so the shared top-right and bottom-left corners take
    // this colour.
    PaintRect(context, {r.Left, r.Bottom() - 1, r.Width, 1}, bottomRight);
    PaintRect(context, {r.Right() - 1, r.Top, 1, r.Height}, bottomRight);
}

} // namespace

Panel::Panel(Form& owner, Control* parent, Rect bounds) : Control(owner, parent, bounds) {}

void Panel::Paint(const PaintContext& context, const Rect& bounds) {
    PaintRect(context, bounds, Color);
    PaintBevel(context, bounds, BevelOuter, Highlight, Shadow);
    const Rect inner{bounds.Left + 1, bounds.Top + 1, bounds.Width - 2, bounds.Height - 2};
    PaintBevel(context, inner, BevelInner, Highlight, Shadow);
}

} // namespace platform
