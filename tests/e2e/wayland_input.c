/* A virtual pointer and a virtual keyboard on a wlroots compositor (sway), for the tests.
 * Usage: e2e_wayland_input WIDTH HEIGHT [--no-keyboard]
 *   (the output's size; WAYLAND_DISPLAY names it. Without a keyboard of ours, the seat's first
 *   keyboard is whichever another program makes.)
 * Reads commands on stdin and answers each with "ok" once the compositor has it:
 *   click X Y          a left click at a point of the output
 *   key KEYSYM...      presses and releases keys by X keysym name (Escape, Down, a, ...)
 *   text TEXT          types the characters of a UTF-8 text
 * Started before the program under test, so that the seat has both devices when it connects.
 * The keyboard stays the same for the whole session, as a player's does: a keyboard made anew
 * for every key changes the seat's keymap each time, and a key sent right after such a change
 * is not always delivered. */

#define _GNU_SOURCE
#include "input_commands.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "virtual-pointer-unstable-v1-client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

enum { kLeftButton = 0x110, kReleased = 0, kPressed = 1, kKeymapXkbV1 = 1 };
/* Evdev key codes are XKB's less eight. */
enum { kEvdevOffset = 8 };

static struct zwlr_virtual_pointer_manager_v1* pointers = NULL;
static struct zwp_virtual_keyboard_manager_v1* keyboards = NULL;
static struct wl_seat* seat = NULL;

static struct zwp_virtual_keyboard_v1* keyboard = NULL;
static struct xkb_keymap* keymap = NULL;
static xkb_keycode_t shiftKey = 0;
static uint32_t shiftMask = 0;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        pointers = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        keyboards = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    }
}

static const struct wl_registry_listener kRegistry = {OnGlobal, IgnoreGlobalRemove};

static uint32_t NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

/* A US keyboard, its keymap handed to the compositor once. */
static int MakeKeyboard(void) {
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == NULL) {
        return 0;
    }
    const struct xkb_rule_names names = {NULL, NULL, "us", NULL, NULL};
    keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (keymap == NULL) {
        return 0;
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("tanglepath-keymap", MFD_CLOEXEC);
    const int written = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (!written) {
        return 0;
    }
    keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, kKeymapXkbV1, fd, (uint32_t)size);
    close(fd);
    shiftMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    return 1;
}

/* The key and shift level of the first layout that give a keysym; 0 when none does. */
static xkb_keycode_t FindKey(xkb_keysym_t wanted, int* shifted) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
         ++key) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            const xkb_keysym_t* syms = NULL;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms);
            if (count == 1 && syms[0] == wanted) {
                *shifted = level == 1;
                return key;
            }
        }
    }
    return 0;
}

static void SendKey(xkb_keycode_t key, uint32_t state) {
    zwp_virtual_keyboard_v1_key(keyboard, NowMs(), key - kEvdevOffset, state);
}

/* One press and release, with Shift held around it for a shifted symbol. */
static int Strike(xkb_keysym_t keysym) {
    int shifted = 0;
    const xkb_keycode_t key = FindKey(keysym, &shifted);
    if (key == 0) {
        return 0;
    }
    if (shifted) {
        SendKey(shiftKey, kPressed);
        zwp_virtual_keyboard_v1_modifiers(keyboard, shiftMask, 0, 0, 0);
    }
    SendKey(key, kPressed);
    SendKey(key, kReleased);
    if (shifted) {
        SendKey(shiftKey, kReleased);
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    }
    return 1;
}

static int Click(struct zwlr_virtual_pointer_v1* pointer, const char* args, uint32_t width,
                 uint32_t height) {
    unsigned x = 0;
    unsigned y = 0;
    if (sscanf(args, "%u %u", &x, &y) != 2) {
        return 0;
    }
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, kPressed);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, kReleased);
    zwlr_virtual_pointer_v1_frame(pointer);
    return 1;
}

static int Keys(char* args) {
    for (char* name = strtok(args, " "); name != NULL; name = strtok(NULL, " ")) {
        const xkb_keysym_t keysym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
        if (keysym == XKB_KEY_NoSymbol || !Strike(keysym)) {
            fprintf(stderr, "e2e_wayland_input: no key for %s\n", name);
            return 0;
        }
    }
    return 1;
}

/* The characters of a UTF-8 text, one key each. */
static int Text(const char* text) {
    const unsigned char* at = (const unsigned char*)text;
    while (*at != '\0') {
        uint32_t code = *at++;
        int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        code &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
            code = (code << 6) | (*at++ & 0x3F);
        }
        if (!Strike(xkb_utf32_to_keysym(code))) {
            fprintf(stderr, "e2e_wayland_input: no key for U+%04X\n", (unsigned)code);
            return 0;
        }
    }
    return 1;
}

struct Pointer {
    struct zwlr_virtual_pointer_v1* Pointer;
    uint32_t Width;
    uint32_t Height;
};

static int Do(char* line, char* args, void* data) {
    const struct Pointer* pointer = data;
    if (strncmp(line, "click ", 6) == 0) {
        return Click(pointer->Pointer, args, pointer->Width, pointer->Height);
    }
    if (keyboard != NULL && strncmp(line, "key ", 4) == 0) {
        return Keys(args);
    }
    if (keyboard != NULL && strncmp(line, "text ", 5) == 0) {
        return Text(args);
    }
    return 0;
}

int main(int argc, char** argv) {
    const int withKeyboard = argc == 3;
    if (argc != 3 && !(argc == 4 && strcmp(argv[3], "--no-keyboard") == 0)) {
        fprintf(stderr, "usage: e2e_wayland_input WIDTH HEIGHT [--no-keyboard]\n");
        return 1;
    }
    const uint32_t width = (uint32_t)strtoul(argv[1], NULL, 10);
    const uint32_t height = (uint32_t)strtoul(argv[2], NULL, 10);
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "e2e_wayland_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, NULL);
    wl_display_roundtrip(display);
    if (pointers == NULL || keyboards == NULL || seat == NULL) {
        fprintf(stderr, "e2e_wayland_input: the compositor has no virtual pointers or keyboards\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    int shifted = 0;
    if (withKeyboard && (!MakeKeyboard() || (shiftKey = FindKey(XKB_KEY_Shift_L, &shifted)) == 0)) {
        fprintf(stderr, "e2e_wayland_input: no keymap\n");
        return 1;
    }
    struct Pointer served = {pointer, width, height};
    if (ServeCommands(display, "e2e_wayland_input", Do, &served) != 0) {
        return 1;
    }
    if (keyboard != NULL) {
        zwp_virtual_keyboard_v1_destroy(keyboard);
        xkb_keymap_unref(keymap);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
