/*
 * Keeps a test and its helper in lockstep: each command line goes to the caller's handler, and is
 * acknowledged only after a display roundtrip.
 */
#include "input_commands.h"

#include <stdio.h>
#include <string.h>

int ServeCommands(struct wl_display* display, const char* program, CommandHandler handle,
                  void* data) {
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);
    char line[1024];
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        char* args = strchr(line, ' ');
        /* Without a space, args points at the line's terminating null, so the handler gets an
           empty string, not NULL. */
        args = args != NULL ? args + 1 : line + strlen(line);
        if (!handle(line, args, data)) {
            fprintf(stderr, "%s: cannot do: %s\n", program, line);
            return 1;
        }
        wl_display_roundtrip(display);
        printf("ok\n");
        fflush(stdout);
    }
    return 0;
}

void IgnoreGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
