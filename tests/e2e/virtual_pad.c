// For the tests only, never part of the game: preloaded into it, this stands in for game
// controllers, which these machines cannot make (they have no /dev/uinput). When SDL starts its
// game controllers, a thread reads commands from the pipe named by TANGLEPATH_E2E_PAD_PIPE, one
// a line, and attaches SDL virtual game controllers that SDL reports as it would real ones:
//
//   attach N               a controller, pad N of the test (1 to 4)
//   detach N
//   down N BUTTON          SDL's button names: a, b, x, y, back, start, dpup, dpdown, ...
//   up N BUTTON
//   axis N AXIS VALUE      leftx or lefty, -32768 to 32767
//
// What it does not reach: the kernel's input devices, udev's hot-plug and SDL's Linux joystick
// driver and mapping database; a virtual controller has no device file either, so the game
// reads it on its timed path, never through a device file's wake-up.
#define _GNU_SOURCE
#include <SDL.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kPads = 5 };

static SDL_Joystick* pads[kPads];
static SDL_JoystickID ids[kPads];

static int IndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}

static void Attach(int n) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tanglepath test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        fprintf(stderr, "virtual pad: cannot attach: %s\n", SDL_GetError());
        return;
    }
    pads[n] = SDL_JoystickOpen(index);
    ids[n] = SDL_JoystickGetDeviceInstanceID(index);
}

static void Detach(int n) {
    if (pads[n] == NULL) {
        return;
    }
    SDL_JoystickClose(pads[n]);
    pads[n] = NULL;
    SDL_JoystickDetachVirtual(IndexOf(ids[n]));
}

static void Run(const char* line) {
    char verb[16] = "", name[32] = "";
    int n = 0, value = 0;
    if (sscanf(line, "%15s %d %31s %d", verb, &n, name, &value) < 2 || n < 1 || n >= kPads) {
        fprintf(stderr, "virtual pad: cannot read \"%s\"\n", line);
        return;
    }
    if (strcmp(verb, "attach") == 0) {
        Attach(n);
    } else if (strcmp(verb, "detach") == 0) {
        Detach(n);
    } else if (pads[n] != NULL && (strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0)) {
        SDL_JoystickSetVirtualButton(pads[n], SDL_GameControllerGetButtonFromString(name),
                                     strcmp(verb, "down") == 0);
    } else if (pads[n] != NULL && strcmp(verb, "axis") == 0) {
        SDL_JoystickSetVirtualAxis(pads[n], SDL_GameControllerGetAxisFromString(name),
                                   (Sint16)value);
    }
}

static void* ReadCommands(void* path) {
    FILE* pipe = fopen((const char*)path, "r");
    if (pipe == NULL) {
        perror("virtual pad: cannot open the pipe");
        return NULL;
    }
    char line[128];
    while (fgets(line, sizeof line, pipe) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        if (line[0] != '\0') {
            Run(line);
        }
    }
    fclose(pipe);
    return NULL;
}

int SDL_InitSubSystem(Uint32 flags) {
    static int (*real)(Uint32) = NULL;
    static int started = 0;
    if (real == NULL) {
        real = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    }
    const int result = real(flags);
    const char* path = getenv("TANGLEPATH_E2E_PAD_PIPE");
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) != 0 && !started && path != NULL) {
        started = 1;
        pthread_t thread;
        pthread_create(&thread, NULL, ReadCommands, (void*)path);
        pthread_detach(thread);
    }
    return result;
}
