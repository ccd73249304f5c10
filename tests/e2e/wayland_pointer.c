/* A virtual pointer on a wlroots compositor (sway), for the tests: clicks where it is told.
 * Usage: e2e_wayland_pointer WIDTH HEIGHT   (the output's size; WAYLAND_DISPLAY names it)
 * Reads lines "click X Y" on stdin and answers each with "ok" once the compositor has it.
 * Started before the program under test, so that the seat has a pointer when it connects. */

#include "virtual-pointer-unstable-v1-client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

enum { kLeftButton = 0x110, kReleased = 0, kPressed = 1 };

static struct zwlr_virtual_pointer_manager_v1* manager = NULL;
static struct wl_seat* seat = NULL;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name,
                     const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    }
}

static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: e2e_wayland_pointer WIDTH HEIGHT\n");
        return 1;
    }
    const uint32_t width = (uint32_t)strtoul(argv[1], NULL, 10);
    const uint32_t height = (uint32_t)strtoul(argv[2], NULL, 10);
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "e2e_wayland_pointer: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, NULL);
    wl_display_roundtrip(display);
    if (manager == NULL) {
        fprintf(stderr, "e2e_wayland_pointer: the compositor has no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[128];
    uint32_t time = 0;
    while (fgets(line, sizeof line, stdin) != NULL) {
        unsigned x = 0;
        unsigned y = 0;
        if (sscanf(line, "click %u %u", &x, &y) != 2) {
            fprintf(stderr, "e2e_wayland_pointer: not a command: %s", line);
            return 1;
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer, time++, x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, time++, kLeftButton, kPressed);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, time++, kLeftButton, kReleased);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        printf("ok\n");
        fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
