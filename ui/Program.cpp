/*
 * Sets up the application, creates the windows and runs the message loop. The window pointers are
 * globals through which the windows open one another, so all four must be set before the loop
 * runs.
 */
#include "ui/Program.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <cstdio>
#include <exception>

namespace ui {

void CreateForms(platform::Application& app) {
    Form1 = app.CreateForm<TForm1>();
    AboutBox = app.CreateForm<TAboutBox>();
    Form3 = app.CreateForm<TForm3>();
    Form4 = app.CreateForm<TForm4>();
}

int RunProgram(platform::Backend& backend,
               const std::function<void(platform::Application&)>& createForms, int scale) {
    platform::Application app(backend);
    app.Scale = scale;
    try {
        app.Initialize();
        createForms(app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", app.Title.c_str(), error.what());
        app.ShowException(error);
        return 1;
    }
    // Outside the try block: only start-up failures turn into status 1 here.
    app.Run();
    return 0;
}

} // namespace ui
