/* Preloaded into a test program, holds the wall clock's time() at the second given in
 * TANGLEPATH_HELD_TIME, so that a run of the suite can be pinned to any second at all. */
#include <stdlib.h>
#include <time.h>

time_t time(time_t* out) {
    const char* held = getenv("TANGLEPATH_HELD_TIME");
    time_t now = held != NULL ? (time_t)strtoll(held, NULL, 10) : 0;
    if (out != NULL) {
        *out = now;
    }
    return now;
}
