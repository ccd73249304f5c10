#pragma once

#include "platform/Bitmap.h"
#include "platform/Control.h"
#include "platform/Text.h"

#include <string>

namespace platform {

enum class Alignment { Left, Center, Right };

// One line of text at the top of its fixed-size box, clipped to it.
class Label : public Control {
public:
    Label(Form& owner, Control* parent, Rect bounds);

    const std::string& Caption() const { return caption_; }
    // UTF-8. Setting the caption it already shows does nothing.
    void SetCaption(const std::string& caption);

    platform::Font Font;
    Alignment Align = Alignment::Left;
    bool Transparent = false;
    Pixel Color = Rgb(0xF0, 0xF0, 0xF0);
    // When set, every new caption is told to assistive tools after these words, for a label
    // whose changes matter to someone who cannot see them.
    std::string Announced;

    void Paint(const PaintContext& context, const Rect& bounds) override;

private:
    std::string caption_;
    Bitmap mask_; // the caption's rendering, kept until the caption or font changes
    platform::Font maskFont_;
    bool maskValid_ = false;
};

} // namespace platform
