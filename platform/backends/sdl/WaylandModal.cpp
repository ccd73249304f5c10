#include "platform/backends/sdl/WaylandModal.h"

#include "modal-dialogs-client.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The type of get_xdg_dialog's argument. The toplevel passed is SDL's own, on which this code
// makes no request, so the description needs only its name.
extern "C" const wl_interface xdg_toplevel_interface = {"xdg_toplevel", 1, 0, nullptr, 0, nullptr};

namespace platform::sdlwayland {

namespace {

// What the compositor knows of one modal window while it is shown.
struct Marked {
    SDL_Window* Window = nullptr;
    // Made once per surface and kept: the compositor takes one per surface, and version 1 has
    // no request to destroy it.
    gtk_surface1* Gtk = nullptr;
    bool GtkModal = false;
    // Made for each showing: SDL makes the window a new toplevel each time it is shown.
    xdg_dialog_v1* Dialog = nullptr;
};

} // namespace

struct ModalDialogs::Impl {
    bool looked = false;
    wl_display* display = nullptr;
    // The registry and the globals live on a queue of their own, so that their events never
    // reach SDL's dispatch, which knows nothing of them.
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    gtk_shell1* gtkShell = nullptr;
    xdg_wm_dialog_v1* dialogs = nullptr;
    std::vector<Marked> windows;

    // The compositor's globals, looked up once, at the first modal window on Wayland.
    void LookUp(wl_display* connection) {
        looked = true;
        display = connection;
        queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, queue);
    }

    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t) {
        auto* impl = static_cast<Impl*>(data);
        if (std::strcmp(interface, xdg_wm_dialog_v1_interface.name) == 0 &&
            impl->dialogs == nullptr) {
            impl->dialogs = static_cast<xdg_wm_dialog_v1*>(
                wl_registry_bind(registry, name, &xdg_wm_dialog_v1_interface, 1));
        } else if (std::strcmp(interface, gtk_shell1_interface.name) == 0 &&
                   impl->gtkShell == nullptr) {
            // Version 1 holds every request used here.
            impl->gtkShell = static_cast<gtk_shell1*>(
                wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
        }
    }
    static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

    Marked& Entry(SDL_Window* window) {
        auto found = std::find_if(windows.begin(), windows.end(),
                                  [&](const Marked& m) { return m.Window == window; });
        if (found != windows.end()) {
            return *found;
        }
        windows.push_back(Marked{window});
        return windows.back();
    }
};

ModalDialogs::ModalDialogs() : impl_(std::make_unique<Impl>()) {}

ModalDialogs::~ModalDialogs() {
    if (impl_->display == nullptr) {
        return;
    }
    for (Marked& marked : impl_->windows) {
        if (marked.Dialog != nullptr) {
            xdg_dialog_v1_destroy(marked.Dialog);
        }
        if (marked.Gtk != nullptr) {
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(marked.Gtk));
        }
    }
    if (impl_->dialogs != nullptr) {
        xdg_wm_dialog_v1_destroy(impl_->dialogs);
    }
    if (impl_->gtkShell != nullptr) {
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(impl_->gtkShell));
    }
    wl_registry_destroy(impl_->registry);
    wl_display_flush(impl_->display);
    wl_event_queue_destroy(impl_->queue);
}

void ModalDialogs::Shown(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return;
    }
    if (!impl_->looked) {
        impl_->LookUp(info.info.wl.display);
    }
    if (impl_->display != info.info.wl.display) {
        return;
    }
    // Events that came for our objects (gtk_shell1's capabilities, gtk_surface1's
    // configures) are of no use here; dispatched, they are dropped.
    wl_display_dispatch_queue_pending(impl_->display, impl_->queue);
    Marked& marked = impl_->Entry(window);
    if (impl_->dialogs != nullptr && info.info.wl.xdg_toplevel != nullptr) {
        if (marked.Dialog == nullptr) {
            marked.Dialog =
                xdg_wm_dialog_v1_get_xdg_dialog(impl_->dialogs, info.info.wl.xdg_toplevel);
            xdg_dialog_v1_set_modal(marked.Dialog);
        }
    } else if (impl_->gtkShell != nullptr) {
        if (marked.Gtk == nullptr) {
            marked.Gtk = gtk_shell1_get_gtk_surface(impl_->gtkShell, info.info.wl.surface);
        }
        if (!marked.GtkModal) {
            gtk_surface1_set_modal(marked.Gtk);
            marked.GtkModal = true;
        }
    }
    wl_display_flush(impl_->display);
}

void ModalDialogs::Hiding(SDL_Window* window) {
    auto found = std::find_if(impl_->windows.begin(), impl_->windows.end(),
                              [&](const Marked& m) { return m.Window == window; });
    if (found == impl_->windows.end()) {
        return;
    }
    // Before the toplevel goes: the dialog object belongs to it, and the compositor keeps the
    // modal state of a surface for its next toplevel, which could be no dialog.
    if (found->Dialog != nullptr) {
        xdg_dialog_v1_destroy(found->Dialog);
        found->Dialog = nullptr;
    }
    if (found->GtkModal) {
        gtk_surface1_unset_modal(found->Gtk);
        found->GtkModal = false;
    }
}

} // namespace platform::sdlwayland
