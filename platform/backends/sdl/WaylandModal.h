#pragma once

#include <memory>

struct SDL_Window;

namespace platform::sdlwayland {

// Tells a Wayland compositor which shown windows are modal dialogs, so that it places them over
// their parent and keeps clicks from the windows below: through xdg_wm_dialog_v1 where the
// compositor offers it, else through GTK's gtk_shell1 (GNOME's mutter), else not at all. SDL
// 2.26 cannot say it itself. Does nothing on other video drivers.
class ModalDialogs {
public:
    ModalDialogs();
    ~ModalDialogs();
    ModalDialogs(const ModalDialogs&) = delete;
    ModalDialogs& operator=(const ModalDialogs&) = delete;

    // The window was just shown, its parent set, and has not yet drawn.
    void Shown(SDL_Window* window);
    // The window is about to be hidden.
    void Hiding(SDL_Window* window);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::sdlwayland
