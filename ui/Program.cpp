#include "ui/Program.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace ui {

void CreateForms(platform::Application& app) {
    Form1 = app.CreateForm<TForm1>();
    AboutBox = app.CreateForm<TAboutBox>();
    Form3 = app.CreateForm<TForm3>();
    Form4 = app.CreateForm<TForm4>();
}

} // namespace ui
