/* Keys and clicks on KWin through its fake-input protocol, as KDE's own remote input tools send
 * them, for the tests.
 * Usage: e2e_kwin_input (WAYLAND_DISPLAY names the compositor.)
 * Reads commands on stdin and answers each with "ok" once KWin has handled it:
 *   click X Y          a left click at a point of the screen
 *   key NAME...        presses and releases keys: Escape, Left, Up, Right, Down */

#include "fake-input-client.h"
#include "input_commands.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

enum { kLeftButton = 0x110, kReleased = 0, kPressed = 1 };

static struct org_kde_kwin_fake_input* input = NULL;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    }
}

static const struct wl_registry_listener kRegistry = {OnGlobal, IgnoreGlobalRemove};

/* Evdev key codes of the keys the tests press. */
static const struct {
    const char* Name;
    uint32_t Code;
} kKeys[] = {{"Escape", 1}, {"Up", 103}, {"Left", 105}, {"Right", 106}, {"Down", 108}};

static int Keys(char* args) {
    for (char* name = strtok(args, " "); name != NULL; name = strtok(NULL, " ")) {
        size_t i = 0;
        while (i < sizeof kKeys / sizeof kKeys[0] && strcmp(kKeys[i].Name, name) != 0) {
            ++i;
        }
        if (i == sizeof kKeys / sizeof kKeys[0]) {
            fprintf(stderr, "e2e_kwin_input: no key %s\n", name);
            return 0;
        }
        org_kde_kwin_fake_input_keyboard_key(input, kKeys[i].Code, kPressed);
        org_kde_kwin_fake_input_keyboard_key(input, kKeys[i].Code, kReleased);
    }
    return 1;
}

static int Click(const char* args) {
    double x = 0;
    double y = 0;
    if (sscanf(args, "%lf %lf", &x, &y) != 2) {
        return 0;
    }
    org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x),
                                                    wl_fixed_from_double(y));
    org_kde_kwin_fake_input_button(input, kLeftButton, kPressed);
    org_kde_kwin_fake_input_button(input, kLeftButton, kReleased);
    return 1;
}

static int Do(char* line, char* args, void* data) {
    (void)data;
    if (strncmp(line, "click ", 6) == 0) {
        return Click(args);
    }
    if (strncmp(line, "key ", 4) == 0) {
        return Keys(args);
    }
    return 0;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "e2e_kwin_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, NULL);
    wl_display_roundtrip(display);
    if (input == NULL) {
        fprintf(stderr, "e2e_kwin_input: the compositor offers no fake input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "Tanglepath tests", "to play the game");
    if (ServeCommands(display, "e2e_kwin_input", Do, NULL) != 0) {
        return 1;
    }
    org_kde_kwin_fake_input_destroy(input);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
