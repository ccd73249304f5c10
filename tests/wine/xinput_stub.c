/* For the tests only, never shipped: stands in for xinput1_4.dll beside a copy of the game
 * under Wine (WINEDLLOVERRIDES="xinput1_4=n,b"), since these machines have no pads. Every call
 * reads the states the test scripted in the file named by TANGLEPATH_TEST_XINPUT, one line per
 * slot 0 to 3: "connected packet buttons thumb-x thumb-y" (buttons in hexadecimal, XInput's
 * bits; the thumb as XInput has it, up positive).
 *
 * What it covers: the game's loading of XInput, its reading of the slots (only while a pad is
 * connected, the empty ones now and then), the button and stick mapping, hot-plug and unplug.
 * What it does not: a real XInput and Windows' device-change messages. */
#include <windows.h>
#include <xinput.h>

#include <stdio.h>
#include <stdlib.h>

DWORD WINAPI XInputGetState(DWORD index, XINPUT_STATE* state) {
    const char* path = getenv("TANGLEPATH_TEST_XINPUT");
    FILE* file = path != NULL ? fopen(path, "r") : NULL;
    DWORD result = ERROR_DEVICE_NOT_CONNECTED;
    if (file == NULL) {
        return result;
    }
    char line[128];
    for (DWORD slot = 0; slot <= index && fgets(line, sizeof line, file) != NULL; ++slot) {
        int connected = 0, x = 0, y = 0;
        unsigned long packet = 0;
        unsigned buttons = 0;
        if (slot == index && sscanf(line, "%d %lu %x %d %d", &connected, &packet, &buttons, &x,
                                    &y) == 5 && connected) {
            ZeroMemory(state, sizeof *state);
            state->dwPacketNumber = packet;
            state->Gamepad.wButtons = (WORD)buttons;
            state->Gamepad.sThumbLX = (SHORT)x;
            state->Gamepad.sThumbLY = (SHORT)y;
            result = ERROR_SUCCESS;
        }
    }
    fclose(file);
    return result;
}

DWORD WINAPI XInputGetCapabilities(DWORD index, DWORD flags, XINPUT_CAPABILITIES* capabilities) {
    (void)index;
    (void)flags;
    (void)capabilities;
    return ERROR_DEVICE_NOT_CONNECTED;
}

void WINAPI XInputEnable(BOOL enable) {
    (void)enable;
}
