/* The command loop of the tests' Wayland input helpers: once the compositor has taken what was
 * set up, "ready" on stdout; then one command a line from stdin, each answered with "ok" once
 * the compositor has handled what it sent. */
#pragma once

#include <stdint.h>
#include <wayland-client.h>

/* Does one command; `line` is the whole of it, `args` what follows its first space. Returns 0
 * when it cannot. */
typedef int (*CommandHandler)(char* line, char* args, void* data);

/* Serves commands until stdin ends (0) or one cannot be done (1, said on stderr under
 * `program`'s name). */
int ServeCommands(struct wl_display* display, const char* program, CommandHandler handle,
                  void* data);

/* A registry listener's global_remove for helpers whose globals stay. */
void IgnoreGlobalRemove(void* data, struct wl_registry* registry, uint32_t name);
