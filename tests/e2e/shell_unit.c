// Test-only, preloaded into gnome-shell in the GNOME rings. Asked by the shell's own code which
// user unit it runs in, libsystemd answers as in a GNOME session under systemd; every other
// caller (mutter, which would then start Xwayland only on demand) gets libsystemd's own answer.
// A shell that is not in a unit starts ibus-daemon itself, forking and running JavaScript in
// the child before the exec; under load that child can block for good on a lock another thread
// of the shell held at the fork, and the shell, waiting for the exec, answers nothing. A shell
// in a unit asks systemd (the test's bus connection) whether IBus has a unit of its own, and
// starts nothing.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int CalledFromTheShell(void* caller) {
    Dl_info info;
    return dladdr(caller, &info) != 0 && info.dli_fname != NULL &&
           strstr(info.dli_fname, "libgnome-shell.so") != NULL;
}

int sd_pid_get_user_unit(pid_t pid, char** unit) {
    if ((pid == 0 || pid == getpid()) && CalledFromTheShell(__builtin_return_address(0))) {
        *unit = strdup("org.gnome.Shell@wayland.service");
        return *unit != NULL ? 0 : -ENOMEM;
    }
    int (*system_answer)(pid_t, char**) =
        (int (*)(pid_t, char**))dlsym(RTLD_NEXT, "sd_pid_get_user_unit");
    return system_answer != NULL ? system_answer(pid, unit) : -ENODATA;
}
