/* Prints time(), to show that the held clock reaches a program it is preloaded into. */
#include <stdio.h>
#include <time.h>

int main(void) {
    printf("%lld\n", (long long)time(NULL));
    return 0;
}
