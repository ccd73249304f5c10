#pragma once

#include "platform/Bitmap.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "ui/PictureBook.h"

// The name prompt shown at the end of a game whose result earns a place in the table.
class TForm4 : public platform::Form {
public:
    explicit TForm4(platform::Application& app);

    // Bottom of the stacking order first.
    platform::Image* Image1 = Create<platform::Image>(nullptr, {0, 0, 250, 80});
    platform::Image* Image2 = Create<platform::Image>(nullptr, {168, 41, 66, 25});
    platform::Edit* Edit1 = Create<platform::Edit>(nullptr, {20, 44, 130, 20});

    platform::Bitmap ENOK1, ENOK2;

    void F4Activate();
    void EnOkClick();
    void EnOKMDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void EnOKMUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);

private:
    ui::PictureBook pictures_;
    ui::PictureButtonCanvas okButton_{
        *Image2, pictures_, {render::PictureId::ENOK1, render::PictureId::ENOK2}};
};

extern TForm4* Form4;
