#pragma once

#include "platform/Control.h"
#include "platform/Text.h"

#include <functional>
#include <string>

namespace platform {

// A single-line text box: typing, selection, caret keys, paste. Text is kept as code points so
// that the caret moves by characters and the maximum length counts characters.
class Edit : public Control {
public:
    Edit(Form& owner, Control* parent, Rect bounds);

    std::string Text() const; // UTF-8
    void SetText(const std::string& utf8);
    void SetFocus();
    bool Focused() const;
    void SelectAll();
    int SelStart() const;
    int SelLength() const;

    int MaxLength = 0; // 0: no limit
    bool AutoSelect = true;
    // Characters the box refuses besides the control characters no box takes (for example
    // those a storage encoding cannot hold).
    std::function<bool(char32_t)> AcceptChar;
    // Whether a character may enter the box, typed or pasted.
    bool Accepts(char32_t c) const;

    platform::Font Font;
    Pixel Color = Rgb(0xFF, 0xFF, 0xFF);
    Pixel BorderColor = Rgb(0x64, 0x64, 0x64);
    Pixel SelectionColor = Rgb(0x00, 0x78, 0xD7);
    Pixel SelectedTextColor = Rgb(0xFF, 0xFF, 0xFF);

    void Paint(const PaintContext& context, const Rect& bounds) override;
    bool CanFocus() const override { return true; }
    bool CapturesMouse() const override { return true; }
    void MouseDown(MouseButton button, ShiftState shift, int x, int y, bool doubleClick) override;
    void MouseMove(int x, int y) override;
    void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
    void KeyDown(int key, ShiftState shift) override;
    void TextInput(const std::string& utf8) override;
    void FocusChanged(bool focused) override;

private:
    void Insert(const std::u32string& text);
    void DeleteSelection();
    void MoveCaret(int position, bool extend);
    int PositionAt(int x);
    // Width in pixels of the first `count` characters.
    int PrefixWidth(int count) const;

    std::u32string text_;
    int caret_ = 0;  // where the caret stands
    int anchor_ = 0; // the other end of the selection
    bool dragging_ = false;
    int scroll_ = 0; // pixels of text scrolled out at the left
};

} // namespace platform
