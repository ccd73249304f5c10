/*
 * Declares a window whose controls are created by member initialisers, so they already exist when
 * the constructor body gives them pictures and handlers.
 */
#pragma once

#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "ui/PictureBook.h"

// The About window: the credits picture and an OK picture button.
class TAboutBox : public platform::Form {
public:
    explicit TAboutBox(platform::Application& app);

    platform::Image* Image1 = Create<platform::Image>(nullptr, {0, 0, 450, 300});
    platform::Image* Image2 = Create<platform::Image>(nullptr, {52, 234, 75, 39});

    platform::Bitmap OK1, OK2;

    void OkClick();
    void OkMDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void OkMUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void F2KeyDown(int key, platform::ShiftState shift);

private:
    ui::PictureBook pictures_;
    // Must stay below Image2 and pictures_: members initialise in declaration order, and this one
    // dereferences the first and is handed the second.
    ui::PictureButtonCanvas okButton_{
        *Image2, pictures_, {render::PictureId::OK1, render::PictureId::OK2}};
};

extern TAboutBox* AboutBox;
