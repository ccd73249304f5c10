/*
 * Turns pointers to a form's methods into the callbacks an image control stores. The lambdas copy
 * the raw form pointer, so the form must outlive the image's last event. All three methods must be
 * declared in TForm itself, because a method inherited from a base has another pointer type and
 * the template argument would not deduce.
 */
#pragma once

#include "platform/Events.h"
#include "platform/Image.h"

namespace ui {

// Connects an image control's mouse events to a window's named handlers.
template <class TForm>
void BindImage(platform::Image* image, TForm* form,
               void (TForm::*mouseDown)(platform::MouseButton, platform::ShiftState, int, int),
               void (TForm::*mouseUp)(platform::MouseButton, platform::ShiftState, int, int),
               void (TForm::*click)()) {
    image->OnMouseDown = [form, mouseDown](platform::MouseButton b, platform::ShiftState s, int x,
                                           int y) { (form->*mouseDown)(b, s, x, y); };
    image->OnMouseUp = [form, mouseUp](platform::MouseButton b, platform::ShiftState s, int x,
                                       int y) { (form->*mouseUp)(b, s, x, y); };
    image->OnClick = [form, click] { (form->*click)(); };
}

} // namespace ui
