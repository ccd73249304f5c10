/*
 * Loads the credits window's pictures and wires its input. Presses and releases on the OK picture
 * go to the button canvas, while a click or Escape closes the window.
 */
#include "ui/Unit2.h"

#include "ui/Bind.h"

using platform::MouseButton;
using platform::ShiftState;

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(platform::Application& app) : Form(app, "About", 450, 300) {
    Font = {11, false, 0};
    Image1->SetPicture(platform::Bitmap::LoadFromResourceName("ABOUT_CREDITS"));
    Image1->MovesWindow = true;
    Image2->SetPicture(platform::Bitmap::LoadFromResourceName("OK1"));
    ui::BindImage(Image2, this, &TAboutBox::OkMDown, &TAboutBox::OkMUp, &TAboutBox::OkClick);
    OnKeyDown = [this](int key, ShiftState shift) { F2KeyDown(key, shift); };
    BindPad(platform::PadButton::A, Image2);
    // Pad B stands in for Escape, the one key F2KeyDown acts on.
    BindPadKey(platform::PadButton::B, platform::vk::Escape);

    // These are the two ids okButton_ was built with, so both go into the book it refers to.
    pictures_.Load(render::PictureId::OK1, OK1);
    pictures_.Load(render::PictureId::OK2, OK2);
}

void TAboutBox::OkClick() {
    Close();
}
void TAboutBox::OkMDown(MouseButton, ShiftState, int, int) {
    okButton_.MouseDown();
}
void TAboutBox::OkMUp(MouseButton, ShiftState, int, int) {
    okButton_.MouseUp();
}

void TAboutBox::F2KeyDown(int key, ShiftState) {
    if (key == platform::vk::Escape) {
        Close();
    }
}
