// Starts a program and reports when its first top-level window of a given size is mapped:
//   bench_map_watch WIDTH HEIGHT TIMEOUT_MS PROGRAM [ARGS...]
// prints "mapped PID WINDOW MS" (MS from just before the fork to the map) on stdout, then
// waits for the program and exits with its status. SIGTERM and SIGINT are passed on to it.
// Prints "timeout PID" and ends the program when no such window maps in time.

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

volatile sig_atomic_t gChild = 0;

void PassOn(int signal) {
    if (gChild > 0) {
        kill(gChild, signal);
    }
}

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool HasSize(Display* display, Window window, unsigned width, unsigned height) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    return XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth) != 0 &&
           w == width && h == height;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // a window may be gone before its geometry is asked
}

int ExitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_map_watch WIDTH HEIGHT TIMEOUT_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const auto width = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const double timeoutMs = std::strtod(argv[3], nullptr);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bench_map_watch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    // Without a window manager a program's windows are children of the root: their map
    // reaches whoever watches the root's substructure. Watch before the program starts.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    struct sigaction action {};
    action.sa_handler = PassOn;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_map_watch: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[4], argv + 4);
        std::perror("bench_map_watch: exec");
        _exit(127);
    }
    gChild = child;

    bool mapped = false;
    while (!mapped) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                HasSize(display, event.xmap.window, width, height)) {
                std::printf("mapped %d %lu %.2f\n", static_cast<int>(child),
                            static_cast<unsigned long>(event.xmap.window), NowMs() - start);
                mapped = true;
            }
        }
        if (mapped) {
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("exited %d\n", static_cast<int>(child));
            return ExitStatus(status);
        }
        const double left = start + timeoutMs - NowMs();
        if (left <= 0) {
            std::printf("timeout %d\n", static_cast<int>(child));
            std::fflush(stdout);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 3;
        }
        pollfd x{ConnectionNumber(display), POLLIN, 0};
        poll(&x, 1, left < 50 ? static_cast<int>(left) + 1 : 50);
    }
    std::fflush(stdout);
    XCloseDisplay(display);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return ExitStatus(status);
}
