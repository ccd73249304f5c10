#pragma once

#include "platform/Control.h"

namespace platform {

enum class Bevel { None, Raised, Lowered };

// A filled box framed by an outer and an inner bevel, each one pixel wide.
class Panel : public Control {
public:
    Panel(Form& owner, Control* parent, Rect bounds);

    Pixel Color = Rgb(0xF0, 0xF0, 0xF0);
    Bevel BevelOuter = Bevel::Raised;
    Bevel BevelInner = Bevel::None;
    Pixel Highlight = Rgb(0xFF, 0xFF, 0xFF);
    Pixel Shadow = Rgb(0xA0, 0xA0, 0xA0);

    void Paint(const PaintContext& context, const Rect& bounds) override;
    bool Opaque() const override { return true; }
};

} // namespace platform
