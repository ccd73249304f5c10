/*
 * Holds one line of text with a caret and an anchor, and turns keys, typed text and mouse drags
 * into changes to them. The selection is the stretch between the two, empty when they are equal.
 * Typing and pasting meet in Insert, which filters and shortens the input, while SetText applies
 * the length limit alone. Edits only request a repaint; Paint then adjusts the scroll offset,
 * which PositionAt uses to map the next click.
 */
#include "platform/Edit.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/TypedText.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kPadding = 2; // between the border and the text

} // namespace

Edit::Edit(Form& owner, Control* parent, Rect bounds) : Control(owner, parent, bounds) {}

bool Edit::Accepts(char32_t c) const {
    // The built-in test comes first, so AcceptChar can refuse more characters but cannot let a
    // refused one in.
    return IsTypedCharacter(c) && (!AcceptChar || AcceptChar(c));
}

std::string Edit::Text() const {
    return EncodeUtf8(text_);
}

void Edit::SetText(const std::string& utf8) {
    text_ = DecodeUtf8(utf8);
    if (MaxLength > 0 && static_cast<int>(text_.size()) > MaxLength) {
        text_.resize(MaxLength);
    }
    // Old positions could lie past the end of the new text, so both ends go back to 0.
    caret_ = anchor_ = 0;
    scroll_ = 0;
    Invalidate();
}

void Edit::SetFocus() {
    Owner().SetFocusedControl(this);
    // Applies to focus set through this call; a mouse press focuses the box without it.
    if (AutoSelect) {
        SelectAll();
    }
}

bool Edit::Focused() const {
    return Owner().FocusedControl() == this;
}

void Edit::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    Invalidate();
}

int Edit::SelStart() const {
    return std::min(caret_, anchor_);
}
int Edit::SelLength() const {
    return std::abs(caret_ - anchor_);
}

void Edit::FocusChanged(bool) {
    Invalidate();
}

int Edit::PrefixWidth(int count) const {
    return Owner().App().Text().TextWidth(EncodeUtf8(std::u32string_view(text_).substr(0, count)),
                                          Font);
}

void Edit::DeleteSelection() {
    const int start = SelStart();
    // With nothing selected this erases nothing and the caret stays put. Repainting is left to the
    // callers.
    text_.erase(start, SelLength());
    caret_ = anchor_ = start;
}

void Edit::Insert(const std::u32string& text) {
    std::u32string accepted;
    for (char32_t c : text) {
        if (Accepts(c)) {
            accepted.push_back(c);
        }
    }
    // Checked before the selection is deleted, so input with no acceptable character leaves the
    // selected text alone.
    if (accepted.empty()) {
        return;
    }
    // Deleting first frees room: in a full box with MaxLength 10 and 3 characters selected, 3 new
    // ones fit.
    DeleteSelection();
    if (MaxLength > 0) {
        const int room = MaxLength - static_cast<int>(text_.size());
        if (room <= 0) {
            Invalidate();
            return;
        }
        if (static_cast<int>(accepted.size()) > room) {
            accepted.resize(room);
        }
    }
    text_.insert(caret_, accepted);
    caret_ += static_cast<int>(accepted.size());
    anchor_ = caret_;
    Invalidate();
}

void Edit::MoveCaret(int position, bool extend) {
    // Clamping here lets the arrow keys pass caret_ - 1 or caret_ + 1 without testing for the
    // ends.
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!extend) {
        anchor_ = caret_;
    }
    Invalidate();
}

void Edit::KeyDown(int key, ShiftState shift) {
    const int length = static_cast<int>(text_.size());
    switch (key) {
    case vk::Left:
        // Without Shift an arrow collapses a selection to its edge: with characters 2 to 5
        // selected as positions 2 and 5, Left goes to 2 and Right to 5.
        MoveCaret(SelLength() > 0 && !shift.Shift ? SelStart() : caret_ - 1, shift.Shift);
        break;
    case vk::Right:
        MoveCaret(SelLength() > 0 && !shift.Shift ? SelStart() + SelLength() : caret_ + 1,
                  shift.Shift);
        break;
    case vk::Home:
        MoveCaret(0, shift.Shift);
        break;
    case vk::End:
        MoveCaret(length, shift.Shift);
        break;
    case vk::Back:
        // Selects the one character before the caret, so DeleteSelection serves both cases; at
        // position 0 the selection stays empty and nothing is erased.
        if (SelLength() == 0 && caret_ > 0) {
            anchor_ = caret_ - 1;
        }
        DeleteSelection();
        Invalidate();
        break;
    case vk::Delete:
        if (SelLength() == 0 && caret_ < length) {
            anchor_ = caret_ + 1;
        }
        DeleteSelection();
        Invalidate();
        break;
    case 'A':
        if (shift.Ctrl) {
            SelectAll();
        }
        break;
    case 'V':
        if (shift.Ctrl) {
            std::u32string pasted;
            for (char32_t c : DecodeUtf8(Owner().App().GetBackend().ClipboardText())) {
                // The break leaves the loop, not the switch, so the text gathered so far is still
                // inserted.
                if (c == U'\n' || c == U'\r') {
                    break; // a single line takes the first line only
                }
                pasted.push_back(c == U'\t' ? U' ' : c);
            }
            Insert(pasted);
        }
        break;
    default:
        break;
    }
}

void Edit::TextInput(const std::string& utf8) {
    Insert(DecodeUtf8(utf8));
}

int Edit::PositionAt(int x) {
    // Reverses the offset Paint gives the text, making the target a distance from the text's
    // start.
    const int target = x - kPadding + scroll_;
    int best = 0;
    int bestDistance = std::abs(target);
    for (int i = 1; i <= static_cast<int>(text_.size()); ++i) {
        const int distance = std::abs(PrefixWidth(i) - target);
        // Ties keep the earlier position. With prefix widths 0, 8 and 16, a target of 5 has
        // distances 5, 3 and 11, so the caret goes to 1.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void Edit::MouseDown(MouseButton button, ShiftState shift, int x, int, bool doubleClick) {
    Owner().SetFocusedControl(this);
    if (button != MouseButton::Left) {
        return;
    }
    if (doubleClick) {
        SelectAll();
        // Returns before dragging_ is set, so moving the pointer after a double click does not
        // disturb the selection.
        return;
    }
    MoveCaret(PositionAt(x), shift.Shift);
    dragging_ = true;
}

void Edit::MouseMove(int x, int) {
    if (dragging_) {
        // Extending leaves the anchor where the press put it.
        MoveCaret(PositionAt(x), true);
    }
}

void Edit::MouseUp(MouseButton button, ShiftState, int, int) {
    if (button == MouseButton::Left) {
        dragging_ = false;
    }
}

void Edit::Paint(const PaintContext& context, const Rect& bounds) {
    PaintRect(context, bounds, Color);
    const Rect border = bounds;
    PaintRect(context, {border.Left, border.Top, border.Width, 1}, BorderColor);
    PaintRect(context, {border.Left, border.Bottom() - 1, border.Width, 1}, BorderColor);
    PaintRect(context, {border.Left, border.Top, 1, border.Height}, BorderColor);
    PaintRect(context, {border.Right() - 1, border.Top, 1, border.Height}, BorderColor);

    TextRenderer& text = Owner().App().Text();
    const int inner = bounds.Width - 2 * kPadding;
    const int caretX = PrefixWidth(caret_);
    // Keep the caret in view when the text is wider than the box.
    scroll_ = std::clamp(scroll_, std::max(0, caretX - inner + 1), caretX);

    const Rect textArea{bounds.Left + 1, bounds.Top + 1, bounds.Width - 2, bounds.Height - 2};
    // Leaves the border out of the clip, so scrolled text cannot paint over it.
    const PaintContext inside{context.Target, Intersect(context.Clip, textArea)};
    const int lineHeight = text.LineHeight(Font);
    const int x0 = bounds.Left + kPadding - scroll_;
    const int y0 = bounds.Top + (bounds.Height - lineHeight) / 2;

    const bool focused = Focused() && Owner().IsActive();
    const Bitmap mask = text.RenderMask(Text(), Font);
    PaintMask(inside, x0, y0, mask, Font.Color);
    if (focused && SelLength() > 0) {
        // The selection is a filled band whose text takes the selection's text colour.
        const int left = PrefixWidth(SelStart());
        const int right = PrefixWidth(SelStart() + SelLength());
        const PaintContext selected{
            context.Target, Intersect(inside.Clip, {x0 + left, y0, right - left, lineHeight})};
        // The band hides the normal text beneath it, then the same mask at the same origin is
        // painted again within the band, so the glyphs line up.
        PaintRect(selected, selected.Clip, SelectionColor);
        PaintMask(selected, x0, y0, mask, SelectedTextColor);
    }
    if (focused && SelLength() == 0) {
        PaintRect(inside, {x0 + caretX, y0, 1, lineHeight}, Font.Color);
    }
}

} // namespace platform
