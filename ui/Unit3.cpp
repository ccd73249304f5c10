/*
 * Builds the score window and fills its rows. Two helpers make the labels while the members
 * initialise, then the constructor adds pictures, handlers and pad bindings. Activation copies the
 * entries out of Form1's table, so Form1 must be set before this window is activated.
 */
#include "ui/Unit3.h"

#include "scores/Cp1252.h"
#include "scores/HiScores.h"
#include "ui/Bind.h"
#include "ui/Unit1.h"

#include <string>

using platform::MouseButton;
using platform::ShiftState;

TForm3* Form3 = nullptr;

namespace {

constexpr platform::Pixel kRed = platform::Rgb(0xFF, 0x00, 0x00);

void StyleLabel(platform::Label* label, std::string caption) {
    label->Font = {11, true, kRed};
    label->Transparent = true;
    label->Align = platform::Alignment::Left;
    label->SetCaption(caption);
    label->MovesWindow = true; // printed on the background picture
}

} // namespace

platform::Label* TForm3::NameLabel(int i) {
    // Rows start at 60 and step by 20: row 0 is at 60, row 7 at 200, ending at 216, above the
    // close picture at 232. PointsLabel uses the same formula, which keeps both columns level.
    auto* label = Create<platform::Label>(nullptr, {35, 60 + 20 * i, 120, 16});
    StyleLabel(label, "Position " + std::to_string(i));
    return label;
}

platform::Label* TForm3::PointsLabel(int i) {
    auto* label = Create<platform::Label>(nullptr, {170, 60 + 20 * i, 35, 16});
    // A placeholder such as "Sco3" until F3Activate writes the points.
    StyleLabel(label, "Sco" + std::to_string(i));
    return label;
}

TForm3::TForm3(platform::Application& app) : Form(app, "Form3", 250, 300) {
    Font = {11, false, 0};
    Image1->SetPicture(platform::Bitmap::LoadFromResourceName("FORM3_BACKGROUND"));
    Image1->MovesWindow = true;
    ImageClose->SetPicture(platform::Bitmap::LoadFromResourceName("SCOK1"));
    ui::BindImage(ImageClose, this, &TForm3::ICMDown, &TForm3::ICMUp, &TForm3::ICClick);
    OnActivate = [this] { F3Activate(); };
    OnKeyDown = [this](int key, ShiftState shift) { F3KeyDown(key, shift); };
    BindPad(platform::PadButton::A, ImageClose);
    BindPadKey(platform::PadButton::B, platform::vk::Escape);

    pictures_.Load(render::PictureId::SCOK1, SCOK1);
    pictures_.Load(render::PictureId::SCOK2, SCOK2);
}

void TForm3::F3Activate() {
    // The label count sets the limit, so HiScores must hold at least eight entries.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const scores::HiScoreEntry& entry = Form1->HiScores[i];
        // Stored names are single-byte text, so they are converted to UTF-8 for the caption.
        names_[i]->SetCaption(scores::Cp1252ToUtf8Display(scores::NameBytes(entry)));
        points_[i]->SetCaption(std::to_string(static_cast<unsigned>(entry.Points)));
    }
}

void TForm3::F3KeyDown(int key, ShiftState) {
    if (key == platform::vk::Escape) {
        Close();
    }
}

void TForm3::ICClick() {
    Close();
}
void TForm3::ICMDown(MouseButton, ShiftState, int, int) {
    closeButton_.MouseDown();
}
void TForm3::ICMUp(MouseButton, ShiftState, int, int) {
    closeButton_.MouseUp();
}
