/*
 * Declares a window with a column of names beside a column of points. Each label is created by its
 * own member initialiser, then gathered into one of two arrays so that a single index reaches both
 * halves of a row. The order of the members matters, because later ones use the pointers set by
 * earlier ones.
 */
#pragma once

#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/PictureBook.h"

#include <array>

// The high-score window: the eight results of the table, refreshed each time it is shown.
class TForm3 : public platform::Form {
public:
    explicit TForm3(platform::Application& app);

    platform::Image* Image1 = Create<platform::Image>(nullptr, {0, 0, 250, 300});
    // The argument is the row, counted from 0, and sets both the label's height in the window and
    // its first caption.
    platform::Label *Pos0 = NameLabel(0), *Label1 = NameLabel(1), *Label2 = NameLabel(2),
                    *Label3 = NameLabel(3), *Label4 = NameLabel(4), *Label5 = NameLabel(5),
                    *Label6 = NameLabel(6), *Label7 = NameLabel(7);
    platform::Label *Score0 = PointsLabel(0), *Score1 = PointsLabel(1), *Score2 = PointsLabel(2),
                    *Score3 = PointsLabel(3), *Score4 = PointsLabel(4), *Score5 = PointsLabel(5),
                    *Score6 = PointsLabel(6), *Score7 = PointsLabel(7);
    platform::Image* ImageClose = Create<platform::Image>(nullptr, {82, 232, 80, 40});

    platform::Bitmap SCOK1, SCOK2;

    void F3Activate();
    void F3KeyDown(int key, platform::ShiftState shift);
    void ICClick();
    void ICMDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ICMUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);

private:
    platform::Label* NameLabel(int i);
    platform::Label* PointsLabel(int i);

    // Element i must be the label made for row i, since F3Activate writes table entry i there. The
    // pointers are copied, so this array and points_ must stay below the labels.
    std::array<platform::Label*, 8> names_ = {Pos0,   Label1, Label2, Label3,
                                              Label4, Label5, Label6, Label7};
    std::array<platform::Label*, 8> points_ = {Score0, Score1, Score2, Score3,
                                               Score4, Score5, Score6, Score7};
    ui::PictureBook pictures_;
    // Needs ImageClose and pictures_ declared above it, as it is built from both.
    ui::PictureButtonCanvas closeButton_{
        *ImageClose, pictures_, {render::PictureId::SCOK1, render::PictureId::SCOK2}};
};

extern TForm3* Form3;
