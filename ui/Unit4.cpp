#include "ui/Unit4.h"

#include "scores/Cp1252.h"
#include "ui/Bind.h"

using platform::MouseButton;
using platform::ShiftState;

TForm4* Form4 = nullptr;

namespace {

constexpr const char* kDefaultName = "Kettlebug";

} // namespace

TForm4::TForm4(platform::Application& app) : Form(app, "Form4", 250, 80) {
    Font = {11, false, 0};
    Image1->SetPicture(platform::Bitmap::LoadFromResourceName("FORM4_BACKGROUND"));
    Image1->MovesWindow = true;
    Image2->SetPicture(platform::Bitmap::LoadFromResourceName("ENOK1"));
    ui::BindImage(Image2, this, &TForm4::EnOKMDown, &TForm4::EnOKMUp, &TForm4::EnOkClick);
    Edit1->Color = platform::Rgb(0, 0, 0);
    Edit1->Font = {11, true, platform::Rgb(0xFF, 0x00, 0x00)};
    Edit1->BorderColor = platform::Rgb(0xFF, 0xFF, 0xFF); // the white box of the picture beneath
    Edit1->MaxLength = 10;
    // Names are stored in a single-byte code page: refuse what it cannot hold.
    Edit1->AcceptChar = [](char32_t c) { return scores::CodePointToCp1252(c).has_value(); };
    Edit1->SetText(kDefaultName);
    OnActivate = [this] { F4Activate(); };
    // OK stays the only way out: B does nothing here.
    BindPad(platform::PadButton::A, Image2);

    pictures_.Load(render::PictureId::ENOK1, ENOK1);
    pictures_.Load(render::PictureId::ENOK2, ENOK2);
}

void TForm4::F4Activate() {
    Edit1->SetText(kDefaultName);
    Edit1->SetFocus();
    Edit1->SelectAll();
}

void TForm4::EnOkClick() {
    Close();
}
void TForm4::EnOKMDown(MouseButton, ShiftState, int, int) {
    okButton_.MouseDown();
}
void TForm4::EnOKMUp(MouseButton, ShiftState, int, int) {
    okButton_.MouseUp();
}
